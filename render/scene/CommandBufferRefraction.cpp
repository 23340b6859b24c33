/*
 * Gives the main camera a command buffer that copies the screen after its opaque geometry, and
 * switches that camera's depth texture on and off. OnRenderObject builds the buffer when the main
 * camera has none; CleanUp removes the buffers and turns the grab keywords off on enable, disable
 * and destroy. The depth half runs separately through SwitchDepth and keeps its state in a static
 * flag that all instances share.
 */
#include "render/scene/CommandBufferRefraction.h"

#include <algorithm>

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/postfx/RefractionDepthFlag.h"

using vessa::Camera;
using vessa::CameraEvent;
using vessa::CommandBuffer;

namespace {
constexpr const char* kGrabKeyword = "_GRAB_ON";
constexpr const char* kWaterGrabKeyword = "_WATERGRAB_ON";
constexpr const char* kDepthKeyword = "_CameraDepth_ON";
// Buffers are attached and removed under this one event, so both sides must keep using the
// constant.
constexpr CameraEvent kGrabEvent = CameraEvent::AfterForwardOpaque;
}  // namespace

bool CommandBufferRefraction::cameraDepth() {
    return RefractionDepthFlag::cameraDepth();
}

void CommandBufferRefraction::set_cameraDepth(bool on) {
    RefractionDepthFlag::set_cameraDepth(on);
}

int CommandBufferRefraction::_GrabBlurTexture() {
    static const int id = vessa::Shader::PropertyToID("_GrabBlurTexture");
    return id;
}

CommandBuffer* CommandBufferRefraction::bufferOf(const Camera* cam) const {
    return m_Cameras.bufferOf(cam);
}

void CommandBufferRefraction::Awake() {
    // A copy (Instantiate) wakes with the original's run-time state: start from none.
    m_Cameras.Forget();
}

void CommandBufferRefraction::OnEnable() {
    CleanUp();
}

void CommandBufferRefraction::OnDisable() {
    // SwitchDepth(false) clears the main camera's depth bit unconditionally, so it runs here only
    // if the flag says depth was switched on.
    if (cameraDepth()) SwitchDepth(false);
    CleanUp();
}

void CommandBufferRefraction::OnDestroy() {
    CleanUp();
}

void CommandBufferRefraction::OnRenderObject() {
    vessa::GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !enabled()) {
        CleanUp();
        return;
    }
    // Buffers of cameras destroyed since go with them.
    m_Cameras.PruneDestroyed();
    Camera* main = Camera::main();
    // Later calls stop here once the camera has its buffer, so a changed ScreenSize or WaterGrabON
    // takes effect only when a buffer is next built.
    if (!main || bufferOf(main)) return;
    vessa::Shader::EnableKeyword(kGrabKeyword);
    if (WaterGrabON)
        vessa::Shader::EnableKeyword(kWaterGrabKeyword);
    else
        vessa::Shader::DisableKeyword(kWaterGrabKeyword);
    // 0 would be a 0x0 copy: the default (half the camera) instead.
    int size = ScreenSize == 0 ? -2 : ScreenSize;
    static const int copyId = vessa::Shader::PropertyToID("_ScreenCopyTexture");
    auto* cb = vessa::Object::New<CommandBuffer>();
    cb->set_name("Grab screen and blur");
    cb->GetTemporaryRT(copyId, size, size, 0, vessa::FilterMode::Bilinear);
    cb->Blit(vessa::BuiltinRenderTextureType::CurrentActive, copyId);
    cb->SetGlobalTexture(_GrabBlurTexture(), copyId);
    cb->ReleaseTemporaryRT(copyId);
    m_Cameras.Add(main, cb);
    main->AddCommandBuffer(kGrabEvent, cb);
}

void CommandBufferRefraction::CleanUp() {
    vessa::Shader::DisableKeyword(kGrabKeyword);
    vessa::Shader::DisableKeyword(kWaterGrabKeyword);
    m_Cameras.Clear(kGrabEvent);
}

void CommandBufferRefraction::SwitchDepth(bool on) {
    Camera* main = Camera::main();
    if (on) {
        vessa::Shader::EnableKeyword(kDepthKeyword);
        // The OR keeps the other depth-texture bits the camera may already have.
        if (main) main->set_depthTextureMode(main->depthTextureMode() | vessa::DepthTextureMode_Depth);
        set_cameraDepth(true);
        return;
    }
    set_cameraDepth(false);
    // The post-processing depth copy publishes its depth under the same keyword: leave it to it.
    PostProcessingBehaviour* post = PostProcessingBehaviour::Instance();
    if (!post || !post->depthTextureBuffer()) vessa::Shader::DisableKeyword(kDepthKeyword);
    if (main) main->set_depthTextureMode(main->depthTextureMode() & ~vessa::DepthTextureMode_Depth);
}

// While CameraDepthON is false this ignores even a request to switch off; UpdateDepthState covers
// that case.
void CommandBufferRefraction::UpdateWaterDepth(bool state) {
    if (!CameraDepthON) return;
    if (state) {
        if (!cameraDepth()) SwitchDepth(true);
    } else {
        SwitchDepth(false);
    }
}

// Brings the shared flag in line with CameraDepthON. Without a main camera it waits, since
// SwitchDepth would set the flag with no camera to receive the depth mode.
void CommandBufferRefraction::UpdateDepthState() {
    if (!Camera::main()) return;
    if (!cameraDepth() && CameraDepthON)
        SwitchDepth(true);
    else if (cameraDepth() && !CameraDepthON)
        SwitchDepth(false);
}
