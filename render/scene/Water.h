// Game.Plugin.Water: the scene water that reflects the world in two layers. When a camera is about to
// draw the water in the reflective mode, two mirrored cameras kept for that camera render, with
// oblique near planes on the water plane (normal world up, whatever the water's rotation): the
// ambient layers (`AmbientReflectLayers`, cleared like the rendering camera) into
// "AmbientWaterReflection_" + id, and the model layers (`ModelReflectLayers`, over (0, 0, 0, 0)) into
// "ModelWaterReflection_" + id. The water's own material instance and every extra material get both
// textures, the alpha mask, `modelXOffset` and the keyword "WATER_REFLECTIVE"; in the simple mode
// (or on a device that cannot render to cube maps) they are cleared instead. `s_InsideWater` keeps
// one water's pass from starting another's. The scene quality switches enable and disable it.
//
// Decided here: with `ModelReflectLayers` empty the model camera has no target and does not render
// (it would draw to the screen in the middle of the rendering camera's callbacks); `s_InsideWater`
// is restored by a scope guard; `TextureSize` below 1 is taken as 1; reflection cameras of destroyed
// rendering cameras are destroyed with their entries; a reflection camera never triggers a water
// pass itself. Both clip planes use `clipPlaneOffset` (the model plane's reflection uses
// `modelOffset`). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderObjectHooks.h"

namespace vessa {
class Renderer;
}

namespace Game::Plugin {

class Water : public vessa::Behaviour, public vessa::RenderObjectHooks {
    VESSA_OBJECT(Water, vessa::Behaviour)
public:
    enum class WaterMode { Simple = 0, Reflective = 1 };

    Water() = default;

    static std::vector<vessa::Ref<Water>>& allWater();
    // Switches every registered water on or off, from the last entry to the first, dropping
    // destroyed entries.
    static void SetWaterEnable(bool bEnable);

    WaterMode waterMode = WaterMode::Simple;
    vessa::Ref<vessa::Texture> AlphaTex;
    int TextureSize = 512;
    float clipPlaneOffset = 0.07f;
    float modelOffset = 0.07f;
    float modelXOffset = 0;
    int AmbientReflectLayers = -1;
    int ModelReflectLayers = -1;
    bool useMipMap = false;
    vessa::Ref<vessa::Camera> constCamera;
    bool useCustom = false;
    bool allowHDR = false;
    bool allowMSAA = false;
    std::string AmbientReflectionTexName = "_AmbientReflectionTex";
    std::string ModelReflectionTexName = "_ModelReflectionTex";
    std::string ModelMirrorXName = "_ModelMirrorX";
    std::string MirrorAlphaTexName = "_MirrorAlphaTex";
    std::vector<vessa::Ref<vessa::Material>> renderExtendMat;

    int intWaterMode() const { return static_cast<int>(waterMode); }
    void set_intWaterMode(int mode) { waterMode = static_cast<WaterMode>(mode); }
    // Destroys every ambient and model reflection camera's object and empties both maps.
    void CleanUpCamera();

    static bool insideWater() { return s_InsideWater; }
    vessa::RenderTexture* ambientTexture() const { return m_AmbientReflectionTexture.Get(); }
    vessa::RenderTexture* modelTexture() const { return m_ModelReflectionTexture.Get(); }
    vessa::Camera* ambientCameraFor(const vessa::Camera* cam) const;
    vessa::Camera* modelCameraFor(const vessa::Camera* cam) const;
    vessa::Material* waterMaterial() const { return renderMat.Get(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnWillRenderObject() override;

private:
    struct Entry {
        vessa::Ref<vessa::Camera> camera;
        vessa::Ref<vessa::Camera> reflection;
    };
    void CreateTextures();
    vessa::Camera* CreateCamera(vessa::Camera& cam, std::vector<Entry>& map, const char* prefix);
    void UpdateCameraModes(const vessa::Camera& src, vessa::Camera* dest, bool model);
    void RenderLayer(vessa::Camera& cam, vessa::Camera* refl, float planeOffset, int mask,
                     vessa::RenderTexture* target, const vessa::Vector3& pos, const vessa::Vector3& normal);
    void ApplyMaterials(bool reflective);

    std::vector<Entry> m_ReflectionCameras;
    std::vector<Entry> m_ModelReflectionCameras;
    vessa::Ref<vessa::RenderTexture> m_AmbientReflectionTexture;
    vessa::Ref<vessa::RenderTexture> m_ModelReflectionTexture;
    WaterMode m_HardwareWaterSupport = WaterMode::Simple;
    int m_OldReflectionTextureSize = 0;
    int m_OldModelReflectionTextureSize = 0;
    static inline bool s_InsideWater = false;
    vessa::Ref<vessa::Material> renderMat;
    vessa::Ref<vessa::Renderer> render;
    vessa::Ref<vessa::Transform> m_trs;
};

}  // namespace Game::Plugin
