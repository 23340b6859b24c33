// The scripts' static facade over one post-processing component: the scripts select a target
// (normally the component on the main camera), switch single effects and set their values with plain
// arguments. Every switch and setter works on the selected component and does nothing while none is
// selected or the selected one has been destroyed (the three statics are weak). A Show writes the
// record's `enabled` first and then calls the component's Show; a setter writes its fields into the
// component's record and assigns the record back, never switching the effect. There is nothing for
// the advanced bloom. SetGlobalFogEffect stores `fogMode` unchecked (the fog reports false for a value
// outside 0..3) and logs one warning per such call. Main thread only.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "render/postfx/PostProcessingBehaviour.h"

class PostProcessingAgent {
public:
    static inline vessa::Ref<vessa::Camera> mainCamera;
    static inline vessa::Ref<PostProcessingBehaviour> mainPostProcessingBehaviour;
    static inline vessa::Ref<PostProcessingBehaviour> mPostProcessingBehaviour;

    // ---- selection ----
    static void SetMainCamera(vessa::Camera* camera);
    static void SetCameraForBehaviour(vessa::Camera* camera);
    static void SetPostBehaviour(PostProcessingBehaviour* behaviour);
    static void SetMainPostBehaviour();
    static PostProcessingBehaviour* postProcessingBehaviour() { return mPostProcessingBehaviour.Get(); }
    static void ClearCacheBehaviour();
    static void Dispose() { ClearCacheBehaviour(); }

    // ---- switches ----
    static void SetPostBehaviourEnable(bool bEnable, bool checkShow);
    static void SetAutoDisable(bool autoDisable);
    static void ShowDepthTexture(bool value);
    static void BeginSplitScreen();
    static void DisableAllEffect();

    static void ShowBlurEffect(bool value);
    static void ShowDepthOfFiledEffect(bool value);
    static void ShowScreenColorAdjustEffect(bool value);
    static void ShowScreenColorAdjustNightEffect(bool value);
    static void ShowBloomEffect(bool value);
    static void ShowDistortEffect(bool value);
    static void ShowRadialBlurEffect(bool value);
    static void ShowGlobalFogEffect(bool value);
    static void ShowGodRayEffect(bool value);
    static void ShowSharpenEffect(bool value);
    static void ShowScreenWaterDropEffect(bool value);
    static void ShowWaterWaveEffect(bool value);
    static void ShowScreenWaterEffect(bool value);
    static void ShowSourceAlphaEffect(bool value);
    static void ShowDrunkEffect(bool value);
    static void ShowFXAAEffect(bool value);
    static void ShowGrayScreenEffect(bool value);
    static void ShowScreenVignetteEffect(bool value);

    // ---- setters ----
    static void SetBlurEffect(float blurRadius, int blurSample, int blurIteration);
    static void SetRadialBlurEffect(float radialBlurFactor, float radialLerpFactor, int radialDownSample,
                                    const vessa::Vector2& radialBlurCenter);
    static void SetDepthOfFiledEffect(float depthOfFiledFocusDistance, float depthOfFiledFocusRange,
                                      float depthOfFiledSamplerScale);
    static void SetColorAdjustEffectSimple(float brightness, float neutralBlack, float neutralWhite,
                                           float neutralLevel);
    static void SetColorAdjustEffect(float brightness, float neutralBlack, float neutralWhite,
                                     float neutralLevel, const vessa::Color& slope, const vessa::Color& power,
                                     const vessa::Color& offset);
    static void SetColorAdjustNightEffectSimple(float brightness, float neutralBlack, float neutralWhite,
                                                float neutralLevel);
    static void SetColorAdjustNightEffect(float brightness, float neutralBlack, float neutralWhite,
                                          float neutralLevel, const vessa::Color& slope,
                                          const vessa::Color& power, const vessa::Color& offset);
    static void SetBloomEffectSimple(float intensity);
    static void SetBloomEffect(float intensity, float iterations, float threshold, float softThreshold,
                               float toneMapping);
    static void SetDistortEffect(float scrollSpeedX, float scrollSpeedY, float strengthX, float strengthY,
                                 int distortDownSample);
    static void SetDistortEffectTexture(vessa::Texture* noiseTex, vessa::Texture* maskTex);
    static void SetGlobalFogEffectSimple(float fogDensity, float fogStart, float fogEnd, float noiseAmount);
    static void SetGlobalFogEffect(int fogMode, float fogDensity, float fogStart, float fogEnd,
                                   float fogXSpeed, float fogYSpeed, float noiseAmount, float fogHeight,
                                   const vessa::Color& fogColor);
    static void SetWaterWaveEffect(float distanceFactor, float timeFactor, float totalFactor, float waveWidth,
                                   float waveSpeed, float duration, const vessa::Vector4& startPos);
    static void SetSharpenEffect(float sharpen);
    static void SetScreenVignetteEffect(float opacity, const vessa::Color& color, vessa::Texture* mask);
    static void SetScreenWaterDropEffect(float distortion, float sizeX, float sizeY, float dropSpeed,
                                         float maxCalcTime, vessa::Texture2D* waterDropTex);
    static void SetScreenWaterEffect(bool pingPong, float duration, float SinStrength, float Strength);
    static void SetDrunkEffect(float drunkIntensity, float pixelRadius);
    static void SetFXAAEffect(float contrastThreshold, float relativeThreshold, float subpixelBlending);
    static void SetGrayScreenEffect(bool uberGray);
};
