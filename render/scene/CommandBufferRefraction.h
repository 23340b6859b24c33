// The water refraction: after any camera has drawn the scene, the main camera gets (once) a command
// buffer "Grab screen and blur" right after its opaque geometry, which copies the screen at reduced
// size into the temporary "_ScreenCopyTexture" and publishes it as the global "_GrabBlurTexture", so
// water shaders can sample what lies behind the surface. It can also switch on the main camera's
// depth texture and keyword "_CameraDepth_ON" (UpdateWaterDepth, UpdateDepthState) and then sets
// `cameraDepth`, whose storage is RefractionDepthFlag in render/postfx (post-processing reads it).
// Scene-only (not script-visible).
//
// Decided here: `ScreenSize` 0 would ask for a 0x0 copy and is treated as -2 (half the camera); every
// buffer taken off a camera is disposed; buffers of destroyed cameras are dropped. Shared depth state:
// switching the depth off leaves "_CameraDepth_ON" on while the post-processing component's own depth
// copy is set up (the rule post-processing keeps for this flag, seen from this side).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderObjectHooks.h"
#include "render/postfx/CameraCommandBuffers.h"

class CommandBufferRefraction : public vessa::Behaviour, public vessa::RenderObjectHooks {
    VESSA_OBJECT(CommandBufferRefraction, vessa::Behaviour)
public:
    CommandBufferRefraction() = default;

    bool CameraDepthON = false;
    bool WaterGrabON = true;
    int ScreenSize = -2;
    // True while this class has switched the main camera's depth texture on.
    static bool cameraDepth();
    static void set_cameraDepth(bool on);
    static int _GrabBlurTexture();

    void UpdateWaterDepth(bool state);
    void UpdateDepthState();

    // The cameras that carry this component's buffer.
    int cameraCount() const { return m_Cameras.count(); }
    vessa::CommandBuffer* bufferOf(const vessa::Camera* cam) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRenderObject() override;

private:
    void CleanUp();
    void SwitchDepth(bool on);
    CameraCommandBuffers m_Cameras;
};
