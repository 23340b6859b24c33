// Game.Vek.GrabScreenBuffer: one grab command buffer per camera that renders while the component is
// enabled. After a camera has drawn the scene objects it gets (once) a buffer "Grab Screen Buffer
// <camera object> <n>" attached at `grabStep`, which copies the camera's image into the temporary
// "<grabTexName>_<n>" and publishes it as the global texture `grabTexName`; n is a counter shared by
// every instance that wraps to 1 after `maxCount`. In exclude mode (`grabMode` other than 0, the
// default) every camera but those in the exclude set is grabbed, in include mode only the cameras of
// the include set. The names and the counter are kept exactly (shaders and tools read them).
//
// Decided here: every buffer taken off a camera is disposed (also by RemoveGrabCamera and
// AddDisGrabCamera); the camera sets and the buffer map drop destroyed cameras. The global texture
// and keyword are shared with every other grab component that uses the same names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderObjectHooks.h"
#include "render/postfx/CameraCommandBuffers.h"

namespace Game::Vek {

class GrabScreenBuffer : public vessa::Behaviour, public vessa::RenderObjectHooks {
    VESSA_OBJECT(GrabScreenBuffer, vessa::Behaviour)
public:
    GrabScreenBuffer();

    static inline vessa::RenderTextureFormat rtFormat = vessa::RenderTextureFormat::Default;
    static inline bool autoSetKeyword = true;
    static inline std::string GrabTexName = "_GrabScreenTex";
    static inline std::string KeyWordName = "GRAB_SCREEN_TEX";
    static inline uint32_t buffCount = 0;
    static constexpr uint32_t maxCount = 4294967195u;

    std::string grabTexName;
    std::string keyWordName;
    bool bAutoSetKeyword = true;

    vessa::CameraEvent grabStep() const { return m_grabStep; }
    void set_grabStep(vessa::CameraEvent step);  // CleanUp, then store
    int grabMode() const { return m_grabMode; }
    void set_grabMode(int mode);  // CleanUp, then store

    void AddGrabCamera(vessa::Camera* camera);
    void RemoveGrabCamera(vessa::Camera* camera);
    void RemoveAllGrabCamera();
    void AddDisGrabCamera(vessa::Camera* camera);
    void RemoveDisGrabCamera(vessa::Camera* camera);
    void RemoveAllDisGrabCamera();
    void CleanUp();

    vessa::CommandBuffer* bufferOf(const vessa::Camera* camera) const;
    int bufferCount() const { return cameraBuff.count(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRenderObject() override;

private:
    void CopyStatics();
    void Prune();
    void Shutdown();

    CameraCommandBuffers cameraBuff;
    std::vector<vessa::Ref<vessa::Camera>> grabCameras;
    std::vector<vessa::Ref<vessa::Camera>> disGrabCameras;
    vessa::CameraEvent m_grabStep = vessa::CameraEvent::AfterForwardOpaque;
    int m_grabMode = 1;
};

}  // namespace Game::Vek
