/*
 * Gives each eligible camera its own command buffer that copies the current image into a temporary
 * and publishes it under one global name. OnRenderObject does the building, one camera at a time,
 * for whichever camera is current. The setters and list methods mostly just drop buffers, and
 * those still wanted are rebuilt as their cameras render again. Buffers are detached using
 * m_grabStep, so that field must not change while any are attached.
 */
#include "render/postfx/GrabScreenBuffer.h"

#include <algorithm>

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"

namespace Game::Vek {

using vessa::Camera;

namespace {
bool Contains(const std::vector<vessa::Ref<Camera>>& set, const Camera* cam) {
    return std::any_of(set.begin(), set.end(), [cam](const vessa::Ref<Camera>& r) { return r.Get() == cam; });
}
// Passing null removes the entries whose reference no longer resolves to a camera, which is how
// Prune uses it.
void Erase(std::vector<vessa::Ref<Camera>>& set, const Camera* cam) {
    set.erase(
        std::remove_if(set.begin(), set.end(), [cam](const vessa::Ref<Camera>& r) { return r.Get() == cam; }),
        set.end());
}
}  // namespace

GrabScreenBuffer::GrabScreenBuffer() {
    CopyStatics();
}

void GrabScreenBuffer::CopyStatics() {
    grabTexName = GrabTexName;
    keyWordName = KeyWordName;
    bAutoSetKeyword = autoSetKeyword;
}

void GrabScreenBuffer::Awake() {
    // A copy (Instantiate) wakes with the original's run-time state: start from none.
    cameraBuff.Forget();
    CopyStatics();
}

void GrabScreenBuffer::OnEnable() {
    CleanUp();
    if (bAutoSetKeyword) vessa::Shader::EnableKeyword(keyWordName);
}

void GrabScreenBuffer::OnDisable() {
    Shutdown();
}

void GrabScreenBuffer::OnDestroy() {
    Shutdown();
}

// Also clears the global texture, so materials do not go on pointing at a grab that is no longer
// made.
void GrabScreenBuffer::Shutdown() {
    CleanUp();
    if (bAutoSetKeyword) {
        vessa::Shader::DisableKeyword(keyWordName);
        vessa::Shader::SetGlobalTexture(vessa::Shader::PropertyToID(grabTexName), nullptr);
    }
}

vessa::CommandBuffer* GrabScreenBuffer::bufferOf(const Camera* camera) const {
    return cameraBuff.bufferOf(camera);
}

void GrabScreenBuffer::set_grabStep(vessa::CameraEvent step) {
    // Has to come before the assignment, because CleanUp detaches from the step stored in
    // m_grabStep.
    CleanUp();
    m_grabStep = step;
}

void GrabScreenBuffer::set_grabMode(int mode) {
    CleanUp();
    m_grabMode = mode;
}

// Only lists the camera; its buffer is built when it is next current in OnRenderObject. Null and
// duplicates are ignored.
void GrabScreenBuffer::AddGrabCamera(Camera* camera) {
    if (!camera || Contains(grabCameras, camera)) return;
    grabCameras.emplace_back(camera);
}

void GrabScreenBuffer::RemoveGrabCamera(Camera* camera) {
    if (!camera || !Contains(grabCameras, camera)) return;
    Erase(grabCameras, camera);
    cameraBuff.Drop(camera, m_grabStep);
}

void GrabScreenBuffer::RemoveAllGrabCamera() {
    CleanUp();
    grabCameras.clear();
}

void GrabScreenBuffer::AddDisGrabCamera(Camera* camera) {
    if (!camera || Contains(disGrabCameras, camera)) return;
    disGrabCameras.emplace_back(camera);
    // Drops the buffer in either mode. In mode 0 this list is not consulted, so a camera also in
    // grabCameras gets a new one.
    cameraBuff.Drop(camera, m_grabStep);
}

void GrabScreenBuffer::RemoveDisGrabCamera(Camera* camera) {
    if (!camera) return;
    Erase(disGrabCameras, camera);
}

void GrabScreenBuffer::RemoveAllDisGrabCamera() {
    CleanUp();
    disGrabCameras.clear();
}

void GrabScreenBuffer::CleanUp() {
    cameraBuff.Clear(m_grabStep);
}

void GrabScreenBuffer::Prune() {
    cameraBuff.PruneDestroyed();
    Erase(grabCameras, nullptr);
    Erase(disGrabCameras, nullptr);
}

void GrabScreenBuffer::OnRenderObject() {
    if (!gameObject() || !gameObject()->activeSelf() || !enabled()) {
        CleanUp();
        return;
    }
    // Dead references go first, so the list checks below see only cameras that still exist.
    Prune();
    Camera* cam = Camera::current();
    if (!cam) return;
    // Mode 0 grabs only the cameras in grabCameras; any other value grabs every camera except
    // those in disGrabCameras.
    if (m_grabMode == 0 ? !Contains(grabCameras, cam) : Contains(disGrabCameras, cam)) return;
    if (bufferOf(cam)) return;
    // The sum is done in 64 bits so that it cannot wrap before the comparison. Past maxCount the
    // number restarts at 1: with a limit of 100, 100 is followed by 1.
    uint64_t next = static_cast<uint64_t>(buffCount) + 1;
    buffCount = next > maxCount ? 1u : static_cast<uint32_t>(next);
    std::string n = std::to_string(buffCount);
    std::string camName = cam->gameObject() ? cam->gameObject()->name() : cam->name();
    // The number gives each buffer its own temporary, such as _GrabScreenTex_3, while all publish
    // under the plain name.
    int tempId = vessa::Shader::PropertyToID(grabTexName + "_" + n);
    auto* cb = vessa::Object::New<vessa::CommandBuffer>();
    cb->set_name("Grab Screen Buffer " + camName + " " + n);
    cb->GetTemporaryRT(tempId, std::max(1, cam->pixelWidth()), std::max(1, cam->pixelHeight()), 0,
                       vessa::FilterMode::Bilinear, vessa::RenderTextureFormat::Default);
    cb->Blit(vessa::BuiltinRenderTextureType::CurrentActive, tempId);
    cb->SetGlobalTexture(grabTexName, tempId);
    cameraBuff.Add(cam, cb);
    cam->AddCommandBuffer(m_grabStep, cb);
    cb->ReleaseTemporaryRT(tempId);
}

}  // namespace Game::Vek
