// The settings records of the screen effects: plain value records, copied whole on every read and
// write (the component hands each effect a copy through OnValidate). The first field is always
// `enabled`, false in every default. Texture and light references are shared, never owned (weak: a
// destroyed texture reads none). Each type has `defaultSettings()`; BlurSettings, BloomSettings and
// AdvanceBloomSettings also have Reset(), which writes fixed values into some fields and leaves the
// others, `enabled` always among them. The records are one family of data types, kept together.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Light.h"

struct BlurSettings {
    bool enabled = false;
    float blurRadius = 1;
    int blurSample = 2;     // right shift of the source size for the blur targets
    int blurIteration = 3;  // blur rounds, two draws each
    static BlurSettings defaultSettings() { return {}; }
    void Reset() {
        blurRadius = 1;
        blurSample = 2;
        blurIteration = 3;
    }
};

struct RadialBlurSettings {
    bool enabled = false;
    float radialBlurFactor = 0.003f;
    float radialLerpFactor = 2;
    int radialDownSample = 1;  // right shift of the source size
    vessa::Vector2 radialBlurCenter{0.5f, 0.5f};
    static RadialBlurSettings defaultSettings() { return {}; }
};

struct BloomSettings {
    bool enabled = false;
    float intensity = 1;
    float iterations = 1.7f;
    float threshold = 0.75f;  // gamma space
    float softThreshold = 0.1f;
    float toneMapping = 0.45f;
    static BloomSettings defaultSettings() { return {}; }
    void Reset() {
        intensity = 1;
        iterations = 1;
        threshold = 0.75f;
        softThreshold = 0.5f;
        toneMapping = 1;
    }
    float thresholdLinear() const;
    void set_thresholdLinear(float value);
};

struct AdvanceBloomSettings {
    bool enabled = false;
    float intensity = 0.5f;
    float threshold = 1.1f;
    float softKnee = 0.5f;
    float radius = 4;
    float toneMapping = 1;
    float blurWeight = 0;
    bool antiFlicker = false;
    static AdvanceBloomSettings defaultSettings() { return {}; }
    void Reset() {
        intensity = 0.5f;
        threshold = 1.1f;
        softKnee = 0.5f;
        radius = 4;
        blurWeight = 0;
        antiFlicker = false;
    }
};

struct DepthOfFiledSettings {
    bool enabled = false;
    float depthOfFiledFocusDistance = 20;
    float depthOfFiledFocusRange = 1;
    float depthOfFiledSamplerScale = 0.5f;  // blur step in texels
    static DepthOfFiledSettings defaultSettings() { return {}; }
};

struct DistortSettings {
    bool enabled = false;
    float ScrollSpeedX = 0.5f;
    float ScrollSpeedY = -0.5f;
    float StrengthX = 0.02f;
    float StrengthY = 0.02f;
    vessa::Ref<vessa::Texture> distortNoiseTexture;
    vessa::Ref<vessa::Texture> maskTexture;
    int distortDownSample = 4;  // stored and settable; no effect reads it
    static DistortSettings defaultSettings() { return {}; }
};

// Both colour gradings (day and night) use this record.
struct ScreenColorAdjustSettings {
    bool enabled = false;
    float brightness = 0;  // tone-mapping exposure; above 0 turns neutral tone mapping on
    float neutralBlack = 0.08f;
    float neutralWhite = 0.59f;
    float neutralLevel = 0.14f;
    float neutralOffset = 2.43f;
    vessa::Color slope{0, 0, 0, 0};   // gain wheel
    vessa::Color power{0, 0, 0, 0};   // gamma wheel
    vessa::Color offset{0, 0, 0, 0};  // lift wheel
    vessa::Ref<vessa::Texture> lut;
    float blend = 1;
    static ScreenColorAdjustSettings defaultSettings() { return {}; }
};

struct ScreenVignetteSettings {
    bool enabled = false;
    vessa::Color color{0, 0, 0, 1};
    vessa::Ref<vessa::Texture> mask;
    float opacity = 1;
    static ScreenVignetteSettings defaultSettings() { return {}; }
};

struct SharpenSettings {
    bool enabled = false;
    float sharpen = 3;
    static SharpenSettings defaultSettings() { return {}; }
};

struct DrunkSettings {
    bool enabled = false;
    float drunkIntensity = 0.8f;
    float pixelRadius = 1;
    static DrunkSettings defaultSettings() { return {}; }
};

// The fog formula, also the pass index of the fog shader (the type name is spelled so).
enum class GlobaFogMode : int { Simple = 0, Height = 1, Linear = 2, Exponential = 3 };

struct FogSettings {
    bool enabled = false;
    GlobaFogMode fogMode = GlobaFogMode::Simple;
    float fogDensity = 0.12f;
    float fogStart = 0;
    float fogEnd = 4;
    float fogXSpeed = 0.1f;
    float fogYSpeed = 0.01f;
    float noiseAmount = 1;
    float height = 50;
    vessa::Color fogColor{1, 1, 1, 1};
    vessa::Ref<vessa::Texture> noiseTexture;
    static FogSettings defaultSettings() { return {}; }
};

struct WaterWaveSettings {
    bool enabled = false;
    float distanceFactor = 85;
    float timeFactor = -25;
    float totalFactor = 0.5f;
    float waveWidth = 0.6f;
    float waveSpeed = 1.2f;
    vessa::Vector4 startPos{0.5f, 0.5f, 0, 0};  // stored and settable; no shader reads it
    float duration = 1;                         // seconds
    static WaterWaveSettings defaultSettings() { return {}; }
};

struct ScreenWaterDropSettings {
    bool enabled = false;
    float distortion = 8;
    float sizeX = 1;
    float sizeY = 0.5f;
    float dropSpeed = 3.6f;
    float maxCalcTime = 20;  // seconds after which the drop cycle starts again
    vessa::Ref<vessa::Texture2D> waterDropTex;
    static ScreenWaterDropSettings defaultSettings() { return {}; }
};

struct ScreenWaterSettings {
    bool enabled = false;
    bool pingPong = true;
    float duration = 1;
    float SinStrength = 60;
    float Strength = 50;
    static ScreenWaterSettings defaultSettings() { return {}; }
};

struct FXAASettings {
    bool enabled = false;
    float contrastThreshold = 0.0312f;
    float relativeThreshold = 0.063f;
    float subpixelBlending = 1;
    static FXAASettings defaultSettings() { return {}; }
};

struct GodRaySettings {
    bool enabled = false;
    vessa::Ref<vessa::Light> Sun;  // the sun's light
    float sunSize = 1;
    float sunSizeConvergence = 0.6f;
    float GodRayFalloff = 1;
    float GodRayLength = 1;
    int GodRaySteps = 6;
    int DownSample = 1;  // right shift for the two blur targets
    static GodRaySettings defaultSettings() { return {}; }
};

struct GrayScreenSettings {
    bool enabled = false;
    bool uberGray = true;  // true: grey in the combining pass; false: drawn on its own after it
    static GrayScreenSettings defaultSettings() { return {}; }
};

struct SourceAlphaSettings {
    bool enabled = false;
    static SourceAlphaSettings defaultSettings() { return {}; }
};
