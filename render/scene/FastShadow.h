// The projected drop shadow shared by the world and the UI variants (MobileFastShadow,
// MobileFastShadowUI): one component on a dedicated object that owns an orthographic shadow camera
// drawing the caster layers with a replacement shader into a small target, and a projector that casts
// that target through a shadow material onto the receivers below. After all updates the object is
// placed `cameraDis` behind the follow target along its own forward direction, then turned to
// `Direction`, so a changed direction moves the offset one frame later.
//
// The variants differ only in their defaults (the traits below) and each has its own class-wide
// settings. The component owns the material and the target it makes; the camera, the projector and
// the replacement component stay on the object. The shadow camera is kept disabled while there is no
// target, so it never draws the caster layers to the screen. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"

namespace Game::Vek {

class ShadowShaderReplacement;

// The requested sample count of the shadow target (one enumeration per variant, same values).
enum class FastShadowAntiAliasing { None = 1, Samples2 = 2, Samples4 = 4, Samples8 = 8 };

struct MobileFastShadowTraits {
    static constexpr const char* kName = "MobileFastShadow";
    static constexpr const char* kShader = "Custom/ShadowMap/ProjectorShadow";
    static constexpr float kIntensity = 0.65f;
    static constexpr float kDirectionX = 50, kDirectionY = -30;
    static constexpr float kCameraDis = 20;
    static constexpr float kProjectionSize = 10;
    static std::vector<std::string> CasterLayers() {
        return {"MainRole", "Player", "Monster", "Npc", "Other"};
    }
    // Characters receive no projected shadow: the ignore mask is the caster mask.
    static int IgnoreMask(int casterMask) { return casterMask; }
};

struct MobileFastShadowUITraits {
    static constexpr const char* kName = "MobileFastShadowUI";
    static constexpr const char* kShader = "Custom/ShadowMap/ProjectorShadowUI";
    static constexpr float kIntensity = 0.8f;
    static constexpr float kDirectionX = -45, kDirectionY = 30;
    static constexpr float kCameraDis = 70;
    static constexpr float kProjectionSize = 5;
    static std::vector<std::string> CasterLayers() { return {"Default", "UI", "UI3D"}; }
    // Every layer but the casters'.
    static int IgnoreMask(int casterMask) { return ~casterMask; }
};

template <class Traits>
class FastShadow : public vessa::Behaviour {
public:
    using AntiAliasing = FastShadowAntiAliasing;

    // ---- class-wide settings (each variant its own) ----
    static inline int rtWidth = 1024;
    static inline int rtHeight = 1024;
    static inline vessa::RenderTextureFormat rtFormat = vessa::RenderTextureFormat::Default;
    static inline bool useDefault = false;
    static inline int defaultLayerCaster = 0;
    static inline int defaultLayerIgnoreReceiver = 0;
    static inline int defaultRuntimeRTAntiAliasing = 0;
    static inline bool bUseAntiAliasing = true;

    FastShadow() = default;

    // ---- instance fields (a direct write changes only the field) ----
    vessa::Ref<vessa::GameObject> FollowTarget;
    int LayerCaster = 0;
    int LayerIgnoreReceiver = 0;
    vessa::Ref<vessa::Shader> ProjectorShadowShader;
    vessa::Vector2 Size{static_cast<float>(rtWidth), static_cast<float>(rtHeight)};
    AntiAliasing RTAntiAliasing = AntiAliasing::Samples8;
    int runtimeRTAntiAliasing = 8;
    vessa::Color Color{58 / 255.0f, 58 / 255.0f, 58 / 255.0f, 1.0f};
    vessa::Ref<vessa::Texture> FalloffTex;
    float Intensity = Traits::kIntensity;
    vessa::Vector2 Direction{Traits::kDirectionX, Traits::kDirectionY};
    float cameraDis = Traits::kCameraDis;
    float ProjectionSize = Traits::kProjectionSize;

    vessa::Camera* shadowCam() const { return state_.cam.Get(); }
    vessa::Projector* projector() const { return state_.projector.Get(); }
    vessa::Material* shadowMat() const { return state_.mat.Get(); }
    vessa::RenderTexture* shadowRT() const { return state_.rt.Get(); }
    bool shadowEnabled() const { return state_.bEnableShadow; }

    // Bit patterns, not layer indexes.
    void SetLayerCaster(int layer);
    void SetLayerIgnore(int layer);
    void SetShadowShaderByName(const std::string& shaderName);
    void SetShadowShader(vessa::Shader* shader);
    void SetColor(float r, float g, float b, float a);
    void SetIntensity(float intensity);
    void SetFalloffTex(vessa::Texture* tex);
    // Sizes below 1 are refused with an error line; the previous size and target stay.
    void SetSize(int x, int y);
    void SetFollowTarget(vessa::GameObject* obj) { FollowTarget = obj; }
    void SetFollowTargetByID(int instanceID);
    void EnableShadow(bool bEnable);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The follow step (after all updates).
    void Follow();

private:
    void CreateTarget();
    void ReleaseTarget();
    void BuildMaterial(vessa::Texture* shadowTex);
    void DestroyMaterial();

    // Run-time state; a copied component (Instantiate) starts without any and sets itself up anew.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        vessa::Vector3 DirectionV3;
        vessa::Ref<vessa::Camera> cam;
        vessa::Ref<ShadowShaderReplacement> replacement;
        vessa::Ref<vessa::Transform> shadowCamTrans;
        bool bEnableShadow = true;
        vessa::Ref<vessa::Projector> projector;
        vessa::Ref<vessa::Material> mat;      // owned
        vessa::Ref<vessa::RenderTexture> rt;  // owned
    };
    State state_;
};

extern template class FastShadow<MobileFastShadowTraits>;
extern template class FastShadow<MobileFastShadowUITraits>;

}  // namespace Game::Vek
