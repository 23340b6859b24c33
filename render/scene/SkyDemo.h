// The day/night cycle with rain, snow, thunder and fog, driven by the scripts: one component on the
// main camera's object. The scripts give it the time of day and the rain and snow intensities with a
// transition duration; it switches day/night/weather object sets and materials, turns the sun and
// moon, sets the scene fog and the height-fog and scattering globals from three curve sets (at once or
// by tweens), switches the weather keywords and makes thunder through the bloom's tone mapping.
// Intensities of 1 or more count as 0 (off); below 0.1 the weather stops.
#pragma once

#include <vector>

#include "engine/assets/Material.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

class PostProcessingBehaviour;

// One weather kind's curves and gradients over [0, 1] (the time of day / 24, or the intensity).
struct WeatherCurve {
    WeatherCurve();

    vessa::AnimationCurve FogStart, FogEnd, HeightStart, HeightEnd, HeightfogScale, DirectionalIntensity,
        DirectionalScale, DirectionalPower;
    vessa::Gradient FogColor, SunColor, DirectionalColor;
};

// A water surface with its day and night material.
struct WaterMaterial {
    vessa::Ref<vessa::Renderer> waterRenderer;
    vessa::Ref<vessa::Material> dayMaterial, nightMaterial;
};

class SkyDemo : public vessa::Behaviour {
    VESSA_OBJECT(SkyDemo, vessa::Behaviour)
public:
    using ObjectList = std::vector<vessa::Ref<vessa::GameObject>>;
    using MaterialList = std::vector<vessa::Ref<vessa::Material>>;

    SkyDemo();
    SkyDemo(const SkyDemo& o);

    static bool rainOn;
    static bool snowOn;

    bool CanUpdate = true;
    bool UpdateLightRotation = false;
    bool NeedScreenColorAdjust = false;
    bool editorUpdate = true;  // kept for the scripts; never read
    vessa::Ref<vessa::Light> sunLight;
    float sunDirection = 0;
    float moonDirection = 0;
    float thunderTime = 10;
    vessa::Ref<vessa::AudioSource> thunderSound;
    ObjectList DayPrefab, NightPrefab, RainPrefab, SnowPrefab, RainClosePrefab, SnowClosePrefab;
    vessa::Ref<vessa::Renderer> skyRenderer;
    MaterialList skyMaterial;
    MaterialList EmissionMaterial;
    std::vector<WaterMaterial> waterMaterial;
    vessa::Color emissionColor = vessa::Color(0, 0, 0, 1);
    vessa::Ref<vessa::Light> godRayLight;
    vessa::Gradient godRayColor;
    float Timeline = 0;
    float rainIntensity = 0;
    float snowIntensity = 0;
    WeatherCurve DayAndNight, Rain, Snow;

    void UpdateTimeLine(float time, float duration);
    void UpdateWeather(float duration);
    void UpdateRainTime(float rain, float duration);
    void UpdateSnowTime(float snow, float duration);
    void StopRain();
    void StopSnow();

    // Read-only values for the scripts.
    float currentTime() const;
    const WeatherCurve& ambient() const;
    float FogStart() const;
    float FogEnd() const;
    float FogHeightStart() const;
    float FogHeightEnd() const;
    float FogHeightScale() const;
    float DirectionalIntensity() const;
    float DirectionalScale() const;
    float DirectionalPower() const;
    vessa::Color SunColor() const;
    vessa::Color FogColor() const;
    vessa::Color DirectionalColor() const;
    float RainIntensity() const;
    float SnowIntensity() const;
    vessa::Color EmissionColor() const;
    vessa::Color GodRayColor() const;

    bool IsDay() const { return Timeline <= 12; }
    // The five tween handles, for tools and tests: fog start, fog end, fog colour, sun light, directional colour.
    const vessa::Tween& tween(int i) const { return tweens_[i]; }
    float thunderCurve() const { return thunderCurve_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // One half of the weather: rain or snow.
    struct Kind {
        float SkyDemo::*intensity;
        float SkyDemo::*applied;
        bool* on;
        ObjectList SkyDemo::*prefab;
        ObjectList SkyDemo::*closePrefab;
        const char* keyword;
        const char* otherKeyword;
        int globalId;
        void (SkyDemo::*stop)();
    };
    void UpdateKind(const Kind& k, float value, float duration);
    void StopKind(const Kind& k);
    void KillTweens();
    void SetToneMapping(float value);
    vessa::Color BlendColor(vessa::Gradient WeatherCurve::*g) const;

    vessa::Ref<PostProcessingBehaviour> post_;
    float t_time_ = -1;
    float t_rainIntensity_ = 0;
    float t_snowIntensity_ = 0;
    float passTime_ = 0;
    float thunderCurve_ = 0;
    vessa::Color directionalColor_;
    vessa::Tween tweens_[5];
};

namespace Game::Plugin {

// Moving cloud shadows through the planar-shadow channel.
class CloudShadow : public vessa::Behaviour {
    VESSA_OBJECT(CloudShadow, vessa::Behaviour)
public:
    CloudShadow() = default;
    CloudShadow(const CloudShadow& o) : Behaviour(o), CloudTexture(o.CloudTexture), CloudParams(o.CloudParams) {}

    static bool ShowCloud;

    vessa::Ref<vessa::Texture> CloudTexture;
    vessa::Vector4 CloudParams = vessa::Vector4(0.1f, -1, -0.0065f, 0.005f);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Game::Plugin
