// The camera component that applies the game's screen effects. It owns nineteen effects (one settings
// record each), the shared material of "Hidden/Uber", a pool of temporaries and, in DepthCopyMode,
// its own colour and depth targets with a command buffer that publishes the opaque depth. Once per
// frame (OnRenderImage) it runs the active effects in a fixed order: most put keywords and values on
// the shared material and the frame draws the source once through it; the others draw themselves.
// It enables itself while at least one effect is active and `bEnable` allows it, and disables itself
// after a frame that drew nothing (`autoDisable`).
//
// Decided here: a DepthTextureEnabled request on a disabled component is recorded and set up at the
// next enable (setting it up at once would blank the screen until then); SetTextureEnable tears down
// whatever exists even when depth copies are not allowed; a teardown leaves the camera's depth mode
// and "_CameraDepth_ON" alone while the water's RefractionDepthFlag is set; when drunk or
// anti-aliasing fails after the combining pass drew into a pool target, that target is drawn to the
// destination. Effects are made by `effectMaker` (the real effects, or test doubles); a kind it does
// not make is a PostEffect<S> that reports false. `Instance` is weak. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"
#include "render/postfx/TempTargetPool.h"

// Kind, effect field, record type, record field, record property, Show operation; in the order the
// component creates its effects.
#define VESSA_POSTFX_EFFECTS(X)                                                                             \
    X(DepthOfField, depthOfFiledEffect, DepthOfFiledSettings, m_DepthOfFiledSettings, depthOfFiledSettings, \
      ShowDepthOfFiledEffect)                                                                               \
    X(Blur, blurEffect, BlurSettings, m_BlurSetting, blurSetting, ShowBlurEffect)                           \
    X(Bloom, bloomEffect, BloomSettings, m_BloomSettings, bloomSettings, ShowBloomEffect)                   \
    X(AdvanceBloom, advancebloomEffect, AdvanceBloomSettings, m_advanceBloomSettings, advanceBloomSettings, \
      ShowAdvanceBloomEffect)                                                                               \
    X(Distort, distortEffect, DistortSettings, m_DistortSettings, distortSettings, ShowDistortEffect)       \
    X(RadialBlur, radialBlurEffect, RadialBlurSettings, m_RadialBlurSettings, radialBlurSettings,           \
      ShowRadialBlurEffect)                                                                                 \
    X(GlobalFog, globalFogEffect, FogSettings, m_FogSettings, fogSettings, ShowGlobalFogEffect)             \
    X(WaterWave, waterWaveEffect, WaterWaveSettings, m_WaterWaveSettings, waterWaveSettings,                \
      ShowWaterWaveEffect)                                                                                  \
    X(GodRay, godRayEffect, GodRaySettings, m_godRaySettings, godRaySettings, ShowGodRayEffect)             \
    X(Sharpen, sharpenEffect, SharpenSettings, m_SharpenSettings, sharpenSettings, ShowSharpenEffect)       \
    X(ScreenColorAdjust, screenColorAdjustEffect, ScreenColorAdjustSettings, m_ScreenColorAdjustSettings,   \
      screenColorAdjustSettings, ShowScreenColorAdjustEffect)                                               \
    X(ScreenColorAdjustNight, screenColorAdjustNightEffect, ScreenColorAdjustSettings,                      \
      m_ScreenColorNightAdjustSettings, screenColorAdjustNightSettings, ShowScreenColorAdjustNightEffect)   \
    X(ScreenVignette, screenVignetteEffect, ScreenVignetteSettings, m_ScreenVignetteSettings,               \
      screenVignetteSettings, ShowScreenVignetteEffect)                                                     \
    X(ScreenWater, screenWaterEffect, ScreenWaterSettings, m_ScreenWaterSettings, screenWaterSettings,      \
      ShowScreenWaterEffect)                                                                                \
    X(ScreenWaterDrop, screenWaterDropEffect, ScreenWaterDropSettings, m_ScreenWaterDropSettings,           \
      screenWaterDropSettings, ShowScreenWaterDropEffect)                                                   \
    X(Drunk, drunkEffect, DrunkSettings, m_DrunkSettings, drunkSettings, ShowDrunkEffect)                   \
    X(FXAA, fxaaEffect, FXAASettings, m_FXAASettings, fxaaSettings, ShowFXAAEffectEffect)                   \
    X(GrayScreen, grayScreenEffect, GrayScreenSettings, m_grayScreenSettings, grayScreenSettings,           \
      ShowGrayScreenEffect)                                                                                 \
    X(SourceAlpha, sourceAlphaEffect, SourceAlphaSettings, m_sourceAlphaSettings, sourceAlphaSettings,      \
      ShowSourceAlhpaEffect)

enum class PostEffectKind {
#define VESSA_POSTFX_KIND(kind, ...) kind,
    VESSA_POSTFX_EFFECTS(VESSA_POSTFX_KIND)
#undef VESSA_POSTFX_KIND
};

class PostProcessingBehaviour : public vessa::Behaviour {
    VESSA_OBJECT(PostProcessingBehaviour, vessa::Behaviour)
public:
    PostProcessingBehaviour();
    ~PostProcessingBehaviour() override;

    // Editor grouping marker of the records; no behaviour.
    struct SettingsGroup {};

    using EffectMaker = std::function<std::unique_ptr<PostEffectBase>(PostEffectKind)>;
    static EffectMaker& effectMaker();

    // The component created last, none once destroyed.
    static PostProcessingBehaviour* Instance() { return instance_.Get(); }

#define VESSA_POSTFX_MEMBERS(kind, effect, S, record, prop, show) \
    S record = S::defaultSettings();                              \
    std::unique_ptr<PostEffect<S>> effect;                        \
    S prop() const {                                              \
        return record;                                            \
    }                                                             \
    void set_##prop(S value);                                     \
    void show(bool value);
    VESSA_POSTFX_EFFECTS(VESSA_POSTFX_MEMBERS)
#undef VESSA_POSTFX_MEMBERS

    bool autoDisable = true;
    bool bEnable = true;
    bool needDepthTexture = false;
    const int ID_GlobalDepthTexture;
    vessa::Ref<vessa::Camera> mainCamera;
    vessa::Ref<vessa::Material> uberMaterial;

    void CheckOneShow();
    bool DepthTextureEnabled() const {
        return m_DepthTextureEnabled;
    }
    void set_DepthTextureEnabled(bool value);
    void SetTextureEnable(bool depthTexture);
    void InitTargetBuffers();
    void OnClearTargetBuffers(bool depthEnable);
    void BeginSplitScreen() {}

    TempTargetPool* pool() const {
        return pool_.get();
    }
    vessa::RenderTexture* colorBuffer() const {
        return m_ColorBuffer.Get();
    }
    vessa::RenderTexture* depthBuffer() const {
        return m_DepthBuffer.Get();
    }
    vessa::RenderTexture* depthTexture() const {
        return m_DepthTexture.Get();
    }
    vessa::CommandBuffer* depthTextureBuffer() const {
        return m_DepthTextureBuffer.Get();
    }
    int CountEffect() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPreCull() override;
    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination) override;

private:
    template <class S>
    void Make(PostEffectKind kind, std::unique_ptr<PostEffect<S>>& slot);
    template <class S>
    void SwitchOff(std::unique_ptr<PostEffect<S>>& effect, S& record);
    void OnValidate();
    void OnCustomRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination);
    void TearDownEffects();

    static vessa::Ref<PostProcessingBehaviour> instance_;
    std::unique_ptr<TempTargetPool> pool_;
    bool m_DepthTextureEnabled = false;
    bool m_lastDepthTextureEnabled = false;
    vessa::Ref<vessa::CommandBuffer> m_DepthTextureBuffer;
    vessa::Ref<vessa::RenderTexture> m_ColorBuffer, m_DepthBuffer, m_DepthTexture;
};
