// Game.Plugin.AdvanceWaterReflection: renders the scene mirrored in the water plane into a texture
// that the water material samples (`reflectionSampler`). When a camera is about to draw the water it
// is served once per frame: one reflection camera (a child of the water, made on first need and kept
// for the life of the water) renders with the rendering camera's matrices reflected in the plane and
// an oblique near plane on the water surface, so what lies below the water is culled out. The one
// reflection target is sized after the first camera served (half its pixel size, 16-bit depth) and
// serves every camera. `allWater` lists every instance; `SetWaterEnable` switches them all.
//
// Decided here: a reflection camera (of any water or mirror) never triggers a reflection itself, so a
// `reflectionMask` that holds the water's own layer cannot render the reflection into the target it
// is rendering. The reflection target is destroyed with the water. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderObjectHooks.h"

namespace Game::Plugin {

class AdvanceWaterReflection : public vessa::Behaviour, public vessa::RenderObjectHooks {
    VESSA_OBJECT(AdvanceWaterReflection, vessa::Behaviour)
public:
    AdvanceWaterReflection() = default;

    // The registry of every instance (handles: a destroyed water reads none until SetWaterEnable
    // drops it).
    static std::vector<vessa::Ref<AdvanceWaterReflection>>& allWater();
    // Switches every registered water on or off, from the last entry to the first, dropping
    // destroyed entries.
    static void SetWaterEnable(bool bEnable);

    vessa::Ref<vessa::Material> sharedMaterial;
    int reflectionMask = 0;
    bool reflectSkybox = false;
    vessa::Color clearColor{0.5f, 0.5f, 0.5f, 1};
    std::string reflectionSampler = "_ReflectionTex";
    float clipPlaneOffset = 0.07f;
    vessa::Ref<vessa::Camera> constCamera;
    bool useCustom = false;
    bool allowHDR = false;
    bool allowMSAA = false;

    vessa::Camera* reflectionCamera() const { return m_ReflectionCamera.Get(); }
    // Cameras served this frame (true once their reflection has rendered).
    int helperCameraCount() const { return static_cast<int>(m_HelperCameras.size()); }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnWillRenderObject() override;

private:
    void CreateReflectionCamera(vessa::Camera& cam);
    void RenderReflection(vessa::Camera& cam, vessa::Camera& refl);

    struct Helper {
        vessa::Ref<vessa::Camera> camera;
        bool done = false;
    };
    vessa::Ref<vessa::Transform> m_trs;
    vessa::Ref<vessa::Camera> m_ReflectionCamera;
    vessa::Ref<vessa::RenderTexture> m_ReflectionTarget;  // the reflection camera's target, owned
    std::vector<Helper> m_HelperCameras;
};

}  // namespace Game::Plugin
