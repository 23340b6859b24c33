#include "render/postfx/PostProcessingAgent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace {

PostProcessingBehaviour* Selected() {
    return PostProcessingAgent::mPostProcessingBehaviour.Get();
}

PostProcessingBehaviour* Find(vessa::Camera* camera) {
    return camera ? camera->GetComponent<PostProcessingBehaviour>() : nullptr;
}

}  // namespace

void PostProcessingAgent::SetMainCamera(vessa::Camera* camera) {
    mainCamera = camera;
    mainPostProcessingBehaviour = nullptr;
    mainPostProcessingBehaviour = Find(camera);
    mPostProcessingBehaviour = mainPostProcessingBehaviour;
}

void PostProcessingAgent::SetCameraForBehaviour(vessa::Camera* camera) {
    mPostProcessingBehaviour = nullptr;
    mPostProcessingBehaviour = Find(camera);
}

void PostProcessingAgent::SetPostBehaviour(PostProcessingBehaviour* behaviour) {
    mPostProcessingBehaviour = behaviour;
}

void PostProcessingAgent::SetMainPostBehaviour() {
    if (!mainPostProcessingBehaviour.Get() && mainCamera.Get())
        mainPostProcessingBehaviour = Find(mainCamera.Get());
    mPostProcessingBehaviour = mainPostProcessingBehaviour;
}

void PostProcessingAgent::ClearCacheBehaviour() {
    mainCamera = nullptr;
    mainPostProcessingBehaviour = nullptr;
    mPostProcessingBehaviour = nullptr;
}

void PostProcessingAgent::SetPostBehaviourEnable(bool bEnable, bool checkShow) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    p->bEnable = bEnable;
    if (checkShow)
        p->CheckOneShow();
    else
        p->set_enabled(bEnable);
}

void PostProcessingAgent::SetAutoDisable(bool autoDisable) {
    if (PostProcessingBehaviour* p = Selected()) p->autoDisable = autoDisable;
}

void PostProcessingAgent::ShowDepthTexture(bool value) {
    if (PostProcessingBehaviour* p = Selected()) p->set_DepthTextureEnabled(value);
}

void PostProcessingAgent::BeginSplitScreen() {
    if (PostProcessingBehaviour* p = Selected()) p->BeginSplitScreen();
}

// Facade operation, record field, component operation.
#define VESSA_AGENT_SHOW(op, record, show)       \
    void PostProcessingAgent::op(bool value) {   \
        PostProcessingBehaviour* p = Selected(); \
        if (!p) return;                          \
        p->record.enabled = value;               \
        p->show(value);                          \
    }
VESSA_AGENT_SHOW(ShowBlurEffect, m_BlurSetting, ShowBlurEffect)
VESSA_AGENT_SHOW(ShowDepthOfFiledEffect, m_DepthOfFiledSettings, ShowDepthOfFiledEffect)
VESSA_AGENT_SHOW(ShowScreenColorAdjustEffect, m_ScreenColorAdjustSettings, ShowScreenColorAdjustEffect)
VESSA_AGENT_SHOW(ShowScreenColorAdjustNightEffect, m_ScreenColorNightAdjustSettings,
                 ShowScreenColorAdjustNightEffect)
VESSA_AGENT_SHOW(ShowBloomEffect, m_BloomSettings, ShowBloomEffect)
VESSA_AGENT_SHOW(ShowDistortEffect, m_DistortSettings, ShowDistortEffect)
VESSA_AGENT_SHOW(ShowRadialBlurEffect, m_RadialBlurSettings, ShowRadialBlurEffect)
VESSA_AGENT_SHOW(ShowGlobalFogEffect, m_FogSettings, ShowGlobalFogEffect)
VESSA_AGENT_SHOW(ShowGodRayEffect, m_godRaySettings, ShowGodRayEffect)
VESSA_AGENT_SHOW(ShowSharpenEffect, m_SharpenSettings, ShowSharpenEffect)
VESSA_AGENT_SHOW(ShowScreenWaterDropEffect, m_ScreenWaterDropSettings, ShowScreenWaterDropEffect)
VESSA_AGENT_SHOW(ShowWaterWaveEffect, m_WaterWaveSettings, ShowWaterWaveEffect)
VESSA_AGENT_SHOW(ShowScreenWaterEffect, m_ScreenWaterSettings, ShowScreenWaterEffect)
VESSA_AGENT_SHOW(ShowSourceAlphaEffect, m_sourceAlphaSettings, ShowSourceAlhpaEffect)
VESSA_AGENT_SHOW(ShowDrunkEffect, m_DrunkSettings, ShowDrunkEffect)
VESSA_AGENT_SHOW(ShowFXAAEffect, m_FXAASettings, ShowFXAAEffectEffect)
VESSA_AGENT_SHOW(ShowGrayScreenEffect, m_grayScreenSettings, ShowGrayScreenEffect)
VESSA_AGENT_SHOW(ShowScreenVignetteEffect, m_ScreenVignetteSettings, ShowScreenVignetteEffect)
#undef VESSA_AGENT_SHOW

void PostProcessingAgent::DisableAllEffect() {
    if (!Selected()) return;
    ShowBlurEffect(false);
    ShowDepthOfFiledEffect(false);
    ShowScreenColorAdjustEffect(false);
    ShowScreenColorAdjustNightEffect(false);
    ShowBloomEffect(false);
    ShowDistortEffect(false);
    ShowRadialBlurEffect(false);
    ShowGlobalFogEffect(false);
    ShowGodRayEffect(false);
    ShowSharpenEffect(false);
    ShowScreenWaterDropEffect(false);
    ShowWaterWaveEffect(false);
    ShowScreenWaterEffect(false);
    ShowSourceAlphaEffect(false);
    ShowDrunkEffect(false);
    ShowFXAAEffect(false);
    ShowGrayScreenEffect(false);
    ShowDepthTexture(false);
}

void PostProcessingAgent::SetBlurEffect(float blurRadius, int blurSample, int blurIteration) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_BlurSetting;
    r.blurRadius = blurRadius;
    r.blurSample = blurSample;
    r.blurIteration = blurIteration;
    p->set_blurSetting(r);
}

void PostProcessingAgent::SetRadialBlurEffect(float radialBlurFactor, float radialLerpFactor,
                                              int radialDownSample, const vessa::Vector2& radialBlurCenter) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_RadialBlurSettings;
    r.radialBlurFactor = radialBlurFactor;
    r.radialLerpFactor = radialLerpFactor;
    r.radialDownSample = radialDownSample;
    r.radialBlurCenter = radialBlurCenter;
    p->set_radialBlurSettings(r);
}

void PostProcessingAgent::SetDepthOfFiledEffect(float depthOfFiledFocusDistance, float depthOfFiledFocusRange,
                                                float depthOfFiledSamplerScale) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_DepthOfFiledSettings;
    r.depthOfFiledFocusDistance = depthOfFiledFocusDistance;
    r.depthOfFiledFocusRange = depthOfFiledFocusRange;
    r.depthOfFiledSamplerScale = depthOfFiledSamplerScale;
    p->set_depthOfFiledSettings(r);
}

namespace {

void Simple(ScreenColorAdjustSettings& r, float brightness, float neutralBlack, float neutralWhite,
            float neutralLevel) {
    r.brightness = brightness;
    r.neutralBlack = neutralBlack;
    r.neutralWhite = neutralWhite;
    r.neutralLevel = neutralLevel;
}

}  // namespace

void PostProcessingAgent::SetColorAdjustEffectSimple(float brightness, float neutralBlack, float neutralWhite,
                                                     float neutralLevel) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    Simple(p->m_ScreenColorAdjustSettings, brightness, neutralBlack, neutralWhite, neutralLevel);
    p->set_screenColorAdjustSettings(p->m_ScreenColorAdjustSettings);
}

void PostProcessingAgent::SetColorAdjustEffect(float brightness, float neutralBlack, float neutralWhite,
                                               float neutralLevel, const vessa::Color& slope,
                                               const vessa::Color& power, const vessa::Color& offset) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_ScreenColorAdjustSettings;
    Simple(r, brightness, neutralBlack, neutralWhite, neutralLevel);
    r.slope = slope;
    r.power = power;
    r.offset = offset;
    p->set_screenColorAdjustSettings(r);
}

void PostProcessingAgent::SetColorAdjustNightEffectSimple(float brightness, float neutralBlack,
                                                          float neutralWhite, float neutralLevel) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    Simple(p->m_ScreenColorNightAdjustSettings, brightness, neutralBlack, neutralWhite, neutralLevel);
    p->set_screenColorAdjustNightSettings(p->m_ScreenColorNightAdjustSettings);
}

void PostProcessingAgent::SetColorAdjustNightEffect(float brightness, float neutralBlack, float neutralWhite,
                                                    float neutralLevel, const vessa::Color& slope,
                                                    const vessa::Color& power, const vessa::Color& offset) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_ScreenColorNightAdjustSettings;
    Simple(r, brightness, neutralBlack, neutralWhite, neutralLevel);
    r.slope = slope;
    r.power = power;
    r.offset = offset;
    p->set_screenColorAdjustNightSettings(r);
}

void PostProcessingAgent::SetBloomEffectSimple(float intensity) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    p->m_BloomSettings.intensity = intensity;
    p->set_bloomSettings(p->m_BloomSettings);
}

void PostProcessingAgent::SetBloomEffect(float intensity, float iterations, float threshold,
                                         float softThreshold, float toneMapping) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_BloomSettings;
    r.intensity = intensity;
    r.iterations = iterations;
    r.threshold = threshold;
    r.softThreshold = softThreshold;
    r.toneMapping = toneMapping;
    p->set_bloomSettings(r);
}

void PostProcessingAgent::SetDistortEffect(float scrollSpeedX, float scrollSpeedY, float strengthX,
                                           float strengthY, int distortDownSample) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_DistortSettings;
    r.ScrollSpeedX = scrollSpeedX;
    r.ScrollSpeedY = scrollSpeedY;
    r.StrengthX = strengthX;
    r.StrengthY = strengthY;
    r.distortDownSample = distortDownSample;
    p->set_distortSettings(r);
}

void PostProcessingAgent::SetDistortEffectTexture(vessa::Texture* noiseTex, vessa::Texture* maskTex) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_DistortSettings;
    r.distortNoiseTexture = noiseTex;
    r.maskTexture = maskTex;
    p->set_distortSettings(r);
}

void PostProcessingAgent::SetGlobalFogEffectSimple(float fogDensity, float fogStart, float fogEnd,
                                                   float noiseAmount) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_FogSettings;
    r.fogDensity = fogDensity;
    r.fogStart = fogStart;
    r.fogEnd = fogEnd;
    r.noiseAmount = noiseAmount;
    p->set_fogSettings(r);
}

void PostProcessingAgent::SetGlobalFogEffect(int fogMode, float fogDensity, float fogStart, float fogEnd,
                                             float fogXSpeed, float fogYSpeed, float noiseAmount,
                                             float fogHeight, const vessa::Color& fogColor) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    if (fogMode < 0 || fogMode > 3)
        vessa::Debug::LogWarning("PostProcessingAgent.SetGlobalFogEffect: fogMode " +
                                 std::to_string(fogMode) +
                                 " is not a GlobaFogMode (0 to 3); the fog will not draw");
    auto& r = p->m_FogSettings;
    r.fogMode = static_cast<GlobaFogMode>(fogMode);
    r.fogDensity = fogDensity;
    r.fogStart = fogStart;
    r.fogEnd = fogEnd;
    r.fogXSpeed = fogXSpeed;
    r.fogYSpeed = fogYSpeed;
    r.noiseAmount = noiseAmount;
    r.height = fogHeight;
    r.fogColor = fogColor;
    p->set_fogSettings(r);
}

void PostProcessingAgent::SetWaterWaveEffect(float distanceFactor, float timeFactor, float totalFactor,
                                             float waveWidth, float waveSpeed, float duration,
                                             const vessa::Vector4& startPos) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_WaterWaveSettings;
    r.distanceFactor = distanceFactor;
    r.timeFactor = timeFactor;
    r.totalFactor = totalFactor;
    r.waveWidth = waveWidth;
    r.waveSpeed = waveSpeed;
    r.duration = duration;
    r.startPos = startPos;
    p->set_waterWaveSettings(r);
}

void PostProcessingAgent::SetSharpenEffect(float sharpen) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    p->m_SharpenSettings.sharpen = sharpen;
    p->set_sharpenSettings(p->m_SharpenSettings);
}

void PostProcessingAgent::SetScreenVignetteEffect(float opacity, const vessa::Color& color,
                                                  vessa::Texture* mask) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_ScreenVignetteSettings;
    r.opacity = opacity;
    r.color = color;
    r.mask = mask;
    p->set_screenVignetteSettings(r);
}

void PostProcessingAgent::SetScreenWaterDropEffect(float distortion, float sizeX, float sizeY,
                                                   float dropSpeed, float maxCalcTime,
                                                   vessa::Texture2D* waterDropTex) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_ScreenWaterDropSettings;
    r.distortion = distortion;
    r.sizeX = sizeX;
    r.sizeY = sizeY;
    r.dropSpeed = dropSpeed;
    r.maxCalcTime = maxCalcTime;
    r.waterDropTex = waterDropTex;
    p->set_screenWaterDropSettings(r);
}

void PostProcessingAgent::SetScreenWaterEffect(bool pingPong, float duration, float SinStrength,
                                               float Strength) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_ScreenWaterSettings;
    r.pingPong = pingPong;
    r.duration = duration;
    r.SinStrength = SinStrength;
    r.Strength = Strength;
    p->set_screenWaterSettings(r);
}

void PostProcessingAgent::SetDrunkEffect(float drunkIntensity, float pixelRadius) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_DrunkSettings;
    r.drunkIntensity = drunkIntensity;
    r.pixelRadius = pixelRadius;
    p->set_drunkSettings(r);
}

void PostProcessingAgent::SetFXAAEffect(float contrastThreshold, float relativeThreshold,
                                        float subpixelBlending) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    auto& r = p->m_FXAASettings;
    r.contrastThreshold = contrastThreshold;
    r.relativeThreshold = relativeThreshold;
    r.subpixelBlending = subpixelBlending;
    p->set_fxaaSettings(r);
}

void PostProcessingAgent::SetGrayScreenEffect(bool uberGray) {
    PostProcessingBehaviour* p = Selected();
    if (!p) return;
    p->m_grayScreenSettings.uberGray = uberGray;
    p->set_grayScreenSettings(p->m_grayScreenSettings);
}
