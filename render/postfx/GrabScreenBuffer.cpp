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
    cameraBuff.clear();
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

void GrabScreenBuffer::Shutdown() {
    CleanUp();
    if (bAutoSetKeyword) {
        vessa::Shader::DisableKeyword(keyWordName);
        vessa::Shader::SetGlobalTexture(vessa::Shader::PropertyToID(grabTexName), nullptr);
    }
}

vessa::CommandBuffer* GrabScreenBuffer::bufferOf(const Camera* camera) const {
    for (const Entry& e : cameraBuff)
        if (camera && e.camera.Get() == camera) return e.buffer.Get();
    return nullptr;
}

void GrabScreenBuffer::set_grabStep(vessa::CameraEvent step) {
    CleanUp();
    m_grabStep = step;
}

void GrabScreenBuffer::set_grabMode(int mode) {
    CleanUp();
    m_grabMode = mode;
}

void GrabScreenBuffer::AddGrabCamera(Camera* camera) {
    if (!camera || Contains(grabCameras, camera)) return;
    grabCameras.emplace_back(camera);
}

void GrabScreenBuffer::RemoveGrabCamera(Camera* camera) {
    if (!camera || !Contains(grabCameras, camera)) return;
    Erase(grabCameras, camera);
    DropBuffer(camera);
}

void GrabScreenBuffer::RemoveAllGrabCamera() {
    CleanUp();
    grabCameras.clear();
}

void GrabScreenBuffer::AddDisGrabCamera(Camera* camera) {
    if (!camera || Contains(disGrabCameras, camera)) return;
    disGrabCameras.emplace_back(camera);
    DropBuffer(camera);
}

void GrabScreenBuffer::RemoveDisGrabCamera(Camera* camera) {
    if (!camera) return;
    Erase(disGrabCameras, camera);
}

void GrabScreenBuffer::RemoveAllDisGrabCamera() {
    CleanUp();
    disGrabCameras.clear();
}

void GrabScreenBuffer::DropBuffer(const Camera* camera) {
    for (auto it = cameraBuff.begin(); it != cameraBuff.end(); ++it) {
        if (it->camera.Get() != camera) continue;
        if (vessa::CommandBuffer* cb = it->buffer.Get()) {
            if (Camera* c = it->camera.Get()) c->RemoveCommandBuffer(m_grabStep, cb);
            cb->Dispose();
        }
        cameraBuff.erase(it);
        return;
    }
}

void GrabScreenBuffer::CleanUp() {
    for (Entry& e : cameraBuff) {
        vessa::CommandBuffer* cb = e.buffer.Get();
        if (Camera* c = e.camera.Get(); c && cb) c->RemoveCommandBuffer(m_grabStep, cb);
        if (cb) cb->Dispose();
    }
    cameraBuff.clear();
}

void GrabScreenBuffer::Prune() {
    for (auto it = cameraBuff.begin(); it != cameraBuff.end();) {
        if (it->camera.Get()) {
            ++it;
            continue;
        }
        if (vessa::CommandBuffer* cb = it->buffer.Get()) cb->Dispose();
        it = cameraBuff.erase(it);
    }
    Erase(grabCameras, nullptr);
    Erase(disGrabCameras, nullptr);
}

void GrabScreenBuffer::OnRenderObject() {
    if (!gameObject() || !gameObject()->activeSelf() || !enabled()) {
        CleanUp();
        return;
    }
    Prune();
    Camera* cam = Camera::current();
    if (!cam) return;
    if (m_grabMode == 0 ? !Contains(grabCameras, cam) : Contains(disGrabCameras, cam)) return;
    if (bufferOf(cam)) return;
    uint64_t next = static_cast<uint64_t>(buffCount) + 1;
    buffCount = next > maxCount ? 1u : static_cast<uint32_t>(next);
    std::string n = std::to_string(buffCount);
    std::string camName = cam->gameObject() ? cam->gameObject()->name() : cam->name();
    int tempId = vessa::Shader::PropertyToID(grabTexName + "_" + n);
    auto* cb = vessa::Object::New<vessa::CommandBuffer>();
    cb->set_name("Grab Screen Buffer " + camName + " " + n);
    cb->GetTemporaryRT(tempId, std::max(1, cam->pixelWidth()), std::max(1, cam->pixelHeight()), 0,
                       vessa::FilterMode::Bilinear, vessa::RenderTextureFormat::Default);
    cb->Blit(vessa::BuiltinRenderTextureType::CurrentActive, tempId);
    cb->SetGlobalTexture(grabTexName, tempId);
    cameraBuff.push_back({vessa::Ref<Camera>(cam), vessa::Ref<vessa::CommandBuffer>(cb)});
    cam->AddCommandBuffer(m_grabStep, cb);
    cb->ReleaseTemporaryRT(tempId);
}

}  // namespace Game::Vek
