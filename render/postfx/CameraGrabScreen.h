// Game.Vek.CameraGrabScreen: puts a command buffer "Grab screen and blur" on its own camera that, at
// `grabStep` of the camera's rendering (after the opaque geometry by default), copies the camera's
// image into the temporary "_ScreenCopyTexture" and publishes it as the global texture
// `grabTexName` ("_GrabScreenTex"), switching the global keyword `keyWordName` ("GRAB_SCREEN_TEX")
// with the component, so materials drawn later in the same camera can sample the screen behind them.
// The buffer is built after the camera's first render once the component is enabled, and removed
// (keyword off) when it is enabled or disabled. The statics are the initial values of the instance
// copies, taken when a component is constructed and again when it wakes.
//
// The global texture and keyword are shared with every other grab component that uses the same
// names (GrabScreenBuffer's defaults are the same): whichever ran last is what materials see.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderObjectHooks.h"

namespace Game::Vek {

class CameraGrabScreen : public vessa::Behaviour, public vessa::RenderObjectHooks {
    VESSA_OBJECT(CameraGrabScreen, vessa::Behaviour)
public:
    CameraGrabScreen();

    static inline vessa::RenderTextureFormat rtFormat = vessa::RenderTextureFormat::Default;
    static inline bool autoSetKeyword = true;
    static inline std::string GrabTexName = "_GrabScreenTex";
    static inline std::string KeyWordName = "GRAB_SCREEN_TEX";

    std::string grabTexName;
    std::string keyWordName;
    bool bAutoSetKeyword = true;

    vessa::CameraEvent grabStep() const { return m_grabStep; }
    // A different value moves the buffer at once (when enabled); the same value changes nothing.
    void set_grabStep(vessa::CameraEvent step);
    void CreateScreenBuff();
    void RemoveScreenBuff();

    vessa::CommandBuffer* buffer() const { return buff.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRenderObject() override;

private:
    void CopyStatics();
    void Cleanup();

    vessa::Ref<vessa::Camera> cam;
    vessa::CameraEvent m_grabStep = vessa::CameraEvent::AfterForwardOpaque;
    vessa::Ref<vessa::CommandBuffer> buff;
};

}  // namespace Game::Vek
