/*
 * Keeps sky, fog, sun and weather in step with a 24-hour time line. UpdateTimeLine switches the
 * day and night objects and materials and then calls UpdateWeather, which applies fog and light
 * values at once or through tweens. Rain and snow share UpdateKind and StopKind, which reach the
 * right fields through a Kind record of member pointers; a change of intensity also ends in
 * UpdateWeather. While either intensity is above zero, it replaces the time of day as input to the
 * weather curves. CloudShadow uses the same planar shadow channel, whose keyword rain and snow
 * switch off.
 */
#include "render/scene/SkyDemo.h"

#include <algorithm>

#include "engine/assets/Shader.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/scene/PlanarShadowChannel.h"

using namespace vessa;

namespace {

struct Ids {
    int rainIntensity = Shader::PropertyToID("_RainIntensity");
    int snowIntensity = Shader::PropertyToID("_SnowIntensity");
    int emissionColor = Shader::PropertyToID("_EmissionColor");
    int fogHeightStart = Shader::PropertyToID("_FogHeightStart");
    int fogHeightEnd = Shader::PropertyToID("_FogHeightEnd");
    int fogHeightScale = Shader::PropertyToID("_FogHeightScale");
    int directionalColor = Shader::PropertyToID("_DirectionalColor");
    int directionalIntensity = Shader::PropertyToID("_DirectionalIntensity");
    int directionalScale = Shader::PropertyToID("_DirectionalScale");
    int directionalPower = Shader::PropertyToID("_DirectionalPower");
};
// The ids are looked up on first use, not during static initialisation, and then kept.
const Ids& ids() {
    static const Ids i;
    return i;
}

// Three keys with level tangents: Flat3(50, 80, 50) starts at 50, peaks at 80 in the middle and
// returns to 50.
AnimationCurve Flat3(float a, float b, float c) {
    return AnimationCurve({Keyframe(0, a, 0, 0), Keyframe(0.5f, b, 0, 0), Keyframe(1, c, 0, 0)});
}

// Both ends have the same colour, so nothing jumps when the time line wraps from 24 to 0.
Gradient DefaultGradient() {
    Gradient g;
    Color edge = Color32(55, 66, 77, 255), mid = Color32(102, 138, 168, 255);
    g.SetKeys({{edge, 0}, {mid, 0.5f}, {edge, 1}}, {{1, 0}, {1, 1}});
    return g;
}

void SetActiveAll(const SkyDemo::ObjectList& list, bool active) {
    for (const auto& r : list)
        if (GameObject* go = r.Get()) go->SetActive(active);
}

bool Contains(const SkyDemo::ObjectList& list, const GameObject* go) {
    return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
}

}  // namespace

// ---- WeatherCurve ----

WeatherCurve::WeatherCurve()
    : FogStart(Flat3(10, 10, 10)),
      FogEnd(Flat3(150, 150, 150)),
      HeightStart(Flat3(0, 0, 0)),
      HeightEnd(Flat3(50, 80, 50)),
      HeightfogScale(Flat3(1, 1, 1)),
      DirectionalIntensity(Flat3(1, 1, 1)),
      DirectionalScale(Flat3(1, 1, 1)),
      DirectionalPower(Flat3(1, 1, 1)),
      FogColor(DefaultGradient()),
      SunColor(DefaultGradient()),
      DirectionalColor(DefaultGradient()) {}

// ---- SkyDemo ----

bool SkyDemo::rainOn = false;
bool SkyDemo::snowOn = false;

SkyDemo::SkyDemo() : godRayColor(DefaultGradient()) {}

// A copy (an instantiated template) takes the configuration, not the running state or tweens.
SkyDemo::SkyDemo(const SkyDemo& o)
    : Behaviour(o),
      CanUpdate(o.CanUpdate),
      UpdateLightRotation(o.UpdateLightRotation),
      NeedScreenColorAdjust(o.NeedScreenColorAdjust),
      editorUpdate(o.editorUpdate),
      sunLight(o.sunLight),
      sunDirection(o.sunDirection),
      moonDirection(o.moonDirection),
      thunderTime(o.thunderTime),
      thunderSound(o.thunderSound),
      DayPrefab(o.DayPrefab),
      NightPrefab(o.NightPrefab),
      RainPrefab(o.RainPrefab),
      SnowPrefab(o.SnowPrefab),
      RainClosePrefab(o.RainClosePrefab),
      SnowClosePrefab(o.SnowClosePrefab),
      skyRenderer(o.skyRenderer),
      skyMaterial(o.skyMaterial),
      EmissionMaterial(o.EmissionMaterial),
      waterMaterial(o.waterMaterial),
      emissionColor(o.emissionColor),
      godRayLight(o.godRayLight),
      godRayColor(o.godRayColor),
      Timeline(o.Timeline),
      rainIntensity(o.rainIntensity),
      snowIntensity(o.snowIntensity),
      DayAndNight(o.DayAndNight),
      Rain(o.Rain),
      Snow(o.Snow) {}

// The input for the ambient() curves, so both must test rain before snow. With rain at 0.3 and
// Timeline 18 the Rain curves are read at 0.3; in dry weather the DayAndNight curves are read at
// 18 / 24 = 0.75.
float SkyDemo::currentTime() const {
    if (rainIntensity > 0) return rainIntensity;
    if (snowIntensity > 0) return snowIntensity;
    return Timeline / 24;
}

const WeatherCurve& SkyDemo::ambient() const {
    if (rainIntensity > 0) return Rain;
    if (snowIntensity > 0) return Snow;
    return DayAndNight;
}

float SkyDemo::FogStart() const { return std::clamp(ambient().FogStart.Evaluate(currentTime()), 0.0f, 200.0f); }
float SkyDemo::FogEnd() const { return std::clamp(ambient().FogEnd.Evaluate(currentTime()), 0.0f, 10000.0f); }
float SkyDemo::FogHeightStart() const {
    return std::clamp(ambient().HeightStart.Evaluate(currentTime()), -200.0f, 2000.0f);
}
float SkyDemo::FogHeightEnd() const {
    return std::clamp(ambient().HeightEnd.Evaluate(currentTime()), -1000.0f, 10000.0f);
}
float SkyDemo::FogHeightScale() const {
    return std::clamp(ambient().HeightfogScale.Evaluate(currentTime()), 0.0f, 100.0f);
}
float SkyDemo::DirectionalIntensity() const {
    return std::clamp(ambient().DirectionalIntensity.Evaluate(currentTime()), -10.0f, 10.0f);
}
float SkyDemo::DirectionalScale() const {
    return std::clamp(ambient().DirectionalScale.Evaluate(currentTime()), 0.0f, 10.0f);
}
float SkyDemo::DirectionalPower() const {
    return std::clamp(ambient().DirectionalPower.Evaluate(currentTime()), 0.0f, 100.0f);
}

// Unlike the curves, the gradients are read at the time of day even in bad weather, and the
// intensity becomes the blend weight. Rain at 0.3 and Timeline 18 reads both gradients at 0.75 and
// mixes in 30 percent of the rain colour.
Color SkyDemo::BlendColor(Gradient WeatherCurve::*g) const {
    float t = Timeline / 24;
    Color day = (DayAndNight.*g).Evaluate(t);
    if (rainIntensity > 0) return Color::Lerp(day, (Rain.*g).Evaluate(t), RainIntensity());
    if (snowIntensity > 0) return Color::Lerp(day, (Snow.*g).Evaluate(t), SnowIntensity());
    return day;
}

Color SkyDemo::SunColor() const { return BlendColor(&WeatherCurve::SunColor); }
Color SkyDemo::FogColor() const { return BlendColor(&WeatherCurve::FogColor); }
Color SkyDemo::DirectionalColor() const { return BlendColor(&WeatherCurve::DirectionalColor); }
float SkyDemo::RainIntensity() const { return std::clamp(rainIntensity, 0.0f, 1.0f); }
float SkyDemo::SnowIntensity() const { return std::clamp(snowIntensity, 0.0f, 1.0f); }
Color SkyDemo::EmissionColor() const { return IsDay() ? Color(0, 0, 0, 1) : emissionColor; }
Color SkyDemo::GodRayColor() const { return godRayColor.Evaluate(Timeline / 24); }

void SkyDemo::Start() {
    post_ = GetComponent<PostProcessingBehaviour>();
    directionalColor_ = DirectionalColor();
}

// Everything goes off first, then the time line brings back the half that applies. With CanUpdate
// off it returns early and the three lists stay inactive.
void SkyDemo::OnEnable() {
    SetActiveAll(RainPrefab, false);
    SetActiveAll(NightPrefab, false);
    SetActiveAll(DayPrefab, false);
    UpdateTimeLine(Timeline, 0);
}

void SkyDemo::OnDisable() {
    t_rainIntensity_ = 0;
    t_snowIntensity_ = 0;
    // Back to "never applied", so a re-enable at time 0 applies the time line again (the objects it
    // deactivated come back).
    t_time_ = -1;
    Shader::SetGlobalFloat(ids().rainIntensity, rainIntensity);
    Shader::SetGlobalFloat(ids().snowIntensity, snowIntensity);
}

void SkyDemo::OnDestroy() {
    // The flags are static, and keywords and shader globals are global too, so they would outlast
    // this component. The tweens must go as well, since their lambdas hold this.
    rainOn = false;
    snowOn = false;
    Shader::DisableKeyword("SNOW_ON");
    Shader::DisableKeyword("RAIN_ON");
    Shader::SetGlobalFloat(ids().rainIntensity, 0);
    Shader::SetGlobalFloat(ids().snowIntensity, 0);
    KillTweens();
}

void SkyDemo::UpdateTimeLine(float time, float duration) {
    if (!CanUpdate || time == t_time_) return;
    // Timeline wraps, but t_time_ below keeps the value as given: 24 is applied as 0, and a later
    // call with 0 still counts as a change.
    Timeline = time >= 24 ? 0 : time;
    bool day = IsDay();
    SetActiveAll(NightPrefab, !day);
    if (NeedScreenColorAdjust)
        if (PostProcessingBehaviour* post = post_.Get()) {
            post->ShowScreenColorAdjustEffect(day);
            post->ShowScreenColorAdjustNightEffect(!day);
        }
    // The day list comes after the night list, so an object in both follows the day list.
    SetActiveAll(DayPrefab, day);

    if (QualitySettings::shadowmaskMode() == ShadowmaskMode::DistanceShadowmask && UpdateLightRotation) {
        float t = Timeline;
        // Folds the day so that the pitch climbs and falls again: 15 becomes 9, and both give 9 *
        // 15 - 90 = 45 degrees. At night 3 becomes 21, which gives 225 degrees, and the next step
        // turns the light over for the moon.
        if ((t >= 0 && t < 6) || (t >= 12 && t < 18)) t = 24 - t;
        Quaternion rot = Quaternion::Euler(t * 360 / 24 - 90, sunDirection, 0);
        if (t > 18 && t <= 24) rot = rot * Quaternion::Euler(180, moonDirection, 180);
        if (Light* sun = sunLight.Get()) sun->transform()->set_rotation(rot);
    }

    Color emission = EmissionColor();
    for (const auto& m : EmissionMaterial)
        if (Material* mat = m.Get()) mat->SetColor(ids().emissionColor, emission);
    for (const auto& w : waterMaterial) {
        Renderer* r = w.waterRenderer.Get();
        Material* m = day ? w.dayMaterial.Get() : w.nightMaterial.Get();
        if (r && m) r->set_sharedMaterial(m);
    }
    // The swap needs exactly two materials, day first and night second, both present; otherwise
    // the sky keeps what it has.
    if (Renderer* sky = skyRenderer.Get(); sky && skyMaterial.size() == 2 && skyMaterial[0] && skyMaterial[1])
        sky->set_sharedMaterial(skyMaterial[day ? 0 : 1].Get());
    if (Light* l = godRayLight.Get()) l->set_color(GodRayColor());
    t_time_ = time;
    UpdateWeather(duration);
}

// Old tweens must stop before new values are applied, or they would go on writing the same fog and
// colours.
void SkyDemo::KillTweens() {
    for (Tween& t : tweens_) {
        if (t && t.IsActive() && t.IsPlaying()) t.Kill();
        t = Tween();
    }
}

void SkyDemo::UpdateWeather(float duration) {
    if (!CanUpdate) return;
    KillTweens();
    const Ids& i = ids();
    // Height fog and the directional scale, power and intensity jump at once whatever the
    // duration. The distance fog, its colour, the sun colour and the directional colour are what
    // can fade.
    Shader::SetGlobalFloat(i.fogHeightStart, FogHeightStart());
    Shader::SetGlobalFloat(i.fogHeightEnd, FogHeightEnd());
    Shader::SetGlobalFloat(i.fogHeightScale, FogHeightScale());
    Shader::SetGlobalFloat(i.directionalScale, DirectionalScale());
    Shader::SetGlobalFloat(i.directionalPower, DirectionalPower());
    Shader::SetGlobalFloat(i.directionalIntensity, DirectionalIntensity());
    if (duration == 0) {
        RenderSettings::set_fogStartDistance(FogStart());
        RenderSettings::set_fogEndDistance(FogEnd());
        RenderSettings::set_fogColor(FogColor());
        directionalColor_ = DirectionalColor();
        Shader::SetGlobalColor(i.directionalColor, directionalColor_);
        if (Light* sun = sunLight.Get()) sun->set_color(SunColor());
        return;
    }
    // Tweens over `duration` (a negative one ends at its first step). The scene fog's tweens hold
    // this component as their target, the sun's the light, so none writes into something destroyed.
    tweens_[0] = Tweens::To<float>(
        this, [] { return RenderSettings::fogStartDistance(); },
        [](const float& v) { RenderSettings::set_fogStartDistance(v); }, FogStart(), duration);
    tweens_[1] = Tweens::To<float>(
        this, [] { return RenderSettings::fogEndDistance(); },
        [](const float& v) { RenderSettings::set_fogEndDistance(v); }, FogEnd(), duration);
    tweens_[2] = Tweens::To<Color>(
        this, [] { return RenderSettings::fogColor(); }, [](const Color& c) { RenderSettings::set_fogColor(c); },
        FogColor(), duration);
    if (Light* sun = sunLight.Get())
        tweens_[3] = Tweens::To<Color>(
            sun, [sun] { return sun->color(); }, [sun](const Color& c) { sun->set_color(c); }, SunColor(), duration);
    int colorId = i.directionalColor;
    // The field holds the colour currently shown, so a new tween starts from where a killed one
    // stopped. Each step changes the field, and OnUpdate then sends it to the shaders.
    tweens_[4] = Tweens::To<Color>(
                     this, [this] { return directionalColor_; }, [this](const Color& c) { directionalColor_ = c; },
                     DirectionalColor(), duration)
                     .OnUpdate([this, colorId] { Shader::SetGlobalColor(colorId, directionalColor_); });
}

void SkyDemo::UpdateKind(const Kind& k, float value, float duration) {
    if (!CanUpdate) return;
    // An intensity of 1 or more counts as none, so 0.99 is heavy weather while 1 turns it off.
    if (value >= 1) value = 0;
    this->*k.intensity = value;
    if (value == this->*k.applied) return;
    float clamped = std::clamp(value, 0.0f, 1.0f);
    // Below 0.1 the weather is stopped rather than drawn faintly.
    if (clamped >= 0.1f) {
        *k.on = true;
        // The planar shadow keyword and the other weather's keyword go off before this one goes
        // on.
        Shader::DisableKeyword(PlanarShadowChannel::kKeyword);
        Shader::DisableKeyword(k.otherKeyword);
        Shader::EnableKeyword(k.keyword);
        Shader::SetGlobalFloat(k.globalId, clamped);
        SetActiveAll(this->*k.prefab, true);
        SetActiveAll(this->*k.closePrefab, false);
    } else {
        (this->*k.stop)();
    }
    // Read back from the field because stopping sets it to zero: a value of 0.05 ends with 0 in
    // both fields, not 0.05.
    this->*k.applied = this->*k.intensity;
    UpdateWeather(duration);
}

void SkyDemo::StopKind(const Kind& k) {
    *k.on = false;
    passTime_ = 0;
    SetActiveAll(this->*k.prefab, false);
    // Day uses Timeline <= 12, as everywhere else.
    const ObjectList& otherHalf = IsDay() ? NightPrefab : DayPrefab;
    // The objects hidden during the weather return, except those that belong to the half of the
    // day not showing now. At Timeline 9 an object that is also in NightPrefab stays off.
    for (const auto& r : this->*k.closePrefab)
        if (GameObject* go = r.Get()) go->SetActive(!Contains(otherHalf, go));
    PlanarShadowChannel::RestoreAfterWeather();
    Shader::DisableKeyword(k.keyword);
    Shader::SetGlobalFloat(k.globalId, 0);
}

void SkyDemo::UpdateRainTime(float rain, float duration) {
    // The record's entries go by position, and StopRain builds the same one, so the two must be
    // changed together. Snow uses its own fields with the two keywords swapped.
    UpdateKind({&SkyDemo::rainIntensity, &SkyDemo::t_rainIntensity_, &rainOn, &SkyDemo::RainPrefab,
                &SkyDemo::RainClosePrefab, "RAIN_ON", "SNOW_ON", ids().rainIntensity, &SkyDemo::StopRain},
               rain, duration);
}

void SkyDemo::UpdateSnowTime(float snow, float duration) {
    UpdateKind({&SkyDemo::snowIntensity, &SkyDemo::t_snowIntensity_, &snowOn, &SkyDemo::SnowPrefab,
                &SkyDemo::SnowClosePrefab, "SNOW_ON", "RAIN_ON", ids().snowIntensity, &SkyDemo::StopSnow},
               snow, duration);
}

void SkyDemo::StopRain() {
    StopKind({&SkyDemo::rainIntensity, &SkyDemo::t_rainIntensity_, &rainOn, &SkyDemo::RainPrefab,
              &SkyDemo::RainClosePrefab, "RAIN_ON", "SNOW_ON", ids().rainIntensity, &SkyDemo::StopRain});
    // Rain may stop in the middle of a lightning flash, so tone mapping goes back to its resting
    // value of 1. Snow has no flash and needs no such step.
    SetToneMapping(1);
    rainIntensity = 0;
    t_rainIntensity_ = 0;
}

void SkyDemo::StopSnow() {
    StopKind({&SkyDemo::snowIntensity, &SkyDemo::t_snowIntensity_, &snowOn, &SkyDemo::SnowPrefab,
              &SkyDemo::SnowClosePrefab, "SNOW_ON", "RAIN_ON", ids().snowIntensity, &SkyDemo::StopSnow});
    snowIntensity = 0;
    t_snowIntensity_ = 0;
}

void SkyDemo::SetToneMapping(float value) {
    PostProcessingBehaviour* post = post_.Get();
    if (!post) return;
    post->m_BloomSettings.toneMapping = value;
    post->set_bloomSettings(post->m_BloomSettings);
}

void SkyDemo::Update() {
    if (!rainOn || !post_) return;
    float dt = Time::deltaTime();
    passTime_ += dt;
    if (passTime_ > thunderTime) {
        // Each time thunderTime runs out there is an even chance of a flash: at 10 seconds that is
        // one in about 20 seconds on average. The timer restarts either way.
        if (Random::value() > 0.5f) {
            thunderCurve_ = 1;
            if (AudioSource* s = thunderSound.Get()) s->Play();
        }
        passTime_ = 0;
    }
    if (thunderCurve_ > 0) {
        // The flash fades by 2.5 per second, so it lasts 0.4 seconds. Tone mapping starts near
        // 3.5, and the clamp at 0 makes the last step write exactly 1.
        thunderCurve_ = std::clamp(thunderCurve_ - 2.5f * dt, 0.0f, 1.0f);
        SetToneMapping(1 + 2.5f * thunderCurve_);
    }
}

// ---- CloudShadow ----

namespace Game::Plugin {

bool CloudShadow::ShowCloud = false;

void CloudShadow::OnEnable() {
    ShowCloud = true;
    PlanarShadowChannel::Want();
    // Rain keeps the channel's keyword off, so a cloud component enabled during rain does not
    // switch it on; StopKind calls RestoreAfterWeather when the rain ends.
    if (!SkyDemo::rainOn) PlanarShadowChannel::Enable();
    PlanarShadowChannel::SetTexture(CloudTexture.Get());
    PlanarShadowChannel::SetParams(CloudParams);
}

void CloudShadow::OnDisable() {
    ShowCloud = false;
    PlanarShadowChannel::Unwant();
    PlanarShadowChannel::SetTexture(nullptr);
}

}  // namespace Game::Plugin
