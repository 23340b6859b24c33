/*
 * Keeps at most one command buffer on the component's own camera and disposes of it on removal.
 * OnRenderObject drives this: each call either asks for the buffer, which does nothing if one
 * exists, or tears everything down. Enabling only cleans up, so a new buffer waits for the next
 * OnRenderObject.
 */
#include "render/postfx/CameraGrabScreen.h"

#include <algorithm>

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"

namespace Game::Vek {

CameraGrabScreen::CameraGrabScreen() {
    CopyStatics();
}

void CameraGrabScreen::CopyStatics() {
    grabTexName = GrabTexName;
    keyWordName = KeyWordName;
    bAutoSetKeyword = autoSetKeyword;
}

void CameraGrabScreen::Awake() {
    // A copy (Instantiate) wakes with the original's run-time state: start from none.
    buff = nullptr;
    cam = gameObject()->GetComponent<vessa::Camera>();
    CopyStatics();
}

void CameraGrabScreen::OnEnable() {
    Cleanup();
}

void CameraGrabScreen::OnDisable() {
    Cleanup();
}

void CameraGrabScreen::OnRenderObject() {
    if (gameObject() && gameObject()->activeInHierarchy() && enabled())
        CreateScreenBuff();
    else
        Cleanup();
}

void CameraGrabScreen::set_grabStep(vessa::CameraEvent step) {
    if (step == m_grabStep) return;
    // RemoveScreenBuff detaches using m_grabStep, so it has to run while that field still holds
    // the step the buffer was added at.
    RemoveScreenBuff();
    m_grabStep = step;
    if (isActiveAndEnabled()) CreateScreenBuff();
}

void CameraGrabScreen::CreateScreenBuff() {
    vessa::Camera* c = cam.Get();
    // Returning when a buffer exists lets OnRenderObject call this repeatedly without stacking
    // copies on the camera.
    if (!c || buff.Get()) return;
    static const int copyId = vessa::Shader::PropertyToID("_ScreenCopyTexture");
    auto* cb = vessa::Object::New<vessa::CommandBuffer>();
    cb->set_name("Grab screen and blur");
    cb->GetTemporaryRT(copyId, std::max(1, c->pixelWidth()), std::max(1, c->pixelHeight()), 0,
                       vessa::FilterMode::Bilinear, vessa::RenderTextureFormat::Default);
    cb->Blit(vessa::BuiltinRenderTextureType::CurrentActive, copyId);
    cb->SetGlobalTexture(grabTexName, copyId);
    if (bAutoSetKeyword) vessa::Shader::EnableKeyword(keyWordName);
    c->AddCommandBuffer(m_grabStep, cb);
    cb->ReleaseTemporaryRT(copyId);
    buff = cb;
}

void CameraGrabScreen::RemoveScreenBuff() {
    vessa::CommandBuffer* cb = buff.Get();
    if (vessa::Camera* c = cam.Get(); c && cb) c->RemoveCommandBuffer(m_grabStep, cb);
    // The buffer is disposed even when the camera is already gone and there is nothing to detach
    // from.
    if (cb) cb->Dispose();
    buff = nullptr;
}

// Turns the keyword off even if no buffer was built; set_grabStep calls RemoveScreenBuff directly
// and so leaves the keyword alone.
void CameraGrabScreen::Cleanup() {
    if (bAutoSetKeyword) vessa::Shader::DisableKeyword(keyWordName);
    RemoveScreenBuff();
}

}  // namespace Game::Vek
