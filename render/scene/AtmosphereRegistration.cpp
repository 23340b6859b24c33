#include "render/scene/AtmosphereRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/serialize/FieldRegistry.h"
#include "lua/Binding.h"
#include "render/scene/CausticModule.h"
#include "render/scene/CustomPointLight.h"
#include "render/scene/HeightFog.h"
#include "render/scene/SceneQualitySetting.h"
#include "render/scene/SkyDemo.h"
#include "render/scene/StaticBatching.h"
#include "render/scene/DynamicGrass.h"

namespace {

void RegisterPointLights(lua::Registry& reg) {
    using L = Game::Plugin::CustomPointLight;
    reg.Class<L>("Game.Plugin.CustomPointLight")
        .Field("Importance", &L::Importance)
        .Field("Color", &L::Color)
        .Field("Range", &L::Range)
        .Field("Intensity", &L::Intensity)
        .Field("StaticLight", &L::StaticLight)
        .Field("GraphTimeMultiplier", &L::GraphTimeMultiplier)
        .Field("GraphIntensityMultiplier", &L::GraphIntensityMultiplier)
        .Field("canUpdate", &L::canUpdate)
        .Method("GetIntensity", &L::GetIntensity)
        .Method("GetDistance", &L::GetDistance)
        .Method("GetBounds", [](L& l) { return l.GetBounds(); });
    using M = Game::Plugin::CustomPointLightManager;
    reg.Class<M>("Game.Plugin.CustomPointLightManager")
        .Constant("MAX_LIGHTS", M::MAX_LIGHTS)
        .StaticProperty("Instance", [] { return M::Instance(); })
        .Field("Frequency", &M::Frequency)
        .Field("needSort", &M::needSort)
        .StaticMethod("AddCustomPointLight", [](L* l) { M::AddCustomPointLight(l); })
        .StaticMethod("RemoveCustomPointLight", [](L* l) { M::RemoveCustomPointLight(l); })
        .StaticMethod("SetRole", [](vessa::GameObject* role) { M::SetRole(role); });
}

void RegisterGrass(lua::Registry& reg) {
    using S = Game::Vek::DynamicGrassSphere;
    reg.Class<S>("Game.Vek.DynamicGrassSphere").Field("Range", &S::Range).Field("sphere", &S::sphere);
    using G = Game::Vek::DynamicGrass;
    reg.Class<G>("Game.Vek.DynamicGrass")
        .Field("Range", &G::Range)
        .Field("checkTick", &G::checkTick)
        .Method("SetRole", &G::SetRole)
        .StaticMethod("AddGrassSphere", [](S* s) { G::AddGrassSphere(s); })
        .StaticMethod("RemoveAddGrassSphere", [](S* s) { G::RemoveAddGrassSphere(s); });
}

void RegisterFog(lua::Registry& reg) {
    reg.Class<CausticModule>("CausticModule")
        .Field("causticIntensity", &CausticModule::causticIntensity)
        .Field("causticFrames", &CausticModule::causticFrames)
        .Field("ShadowParams", &CausticModule::ShadowParams);
}

void RegisterFogTypes() {
    using namespace Game::Plugin;
    using vessa::FieldRegistry;
    using vessa::TypeRegistry;
    TypeRegistry::Register<HeightFogSetting>();
    TypeRegistry::Register<HeightFogGlobal>();
    TypeRegistry::Register<HeightFogOverride>();
    TypeRegistry::Register<CausticModule>();
    TypeRegistry::Register<SkyDemo>();
    TypeRegistry::Register<CloudShadow>();
    TypeRegistry::Register<SceneQualitySetting>();
    TypeRegistry::Register<StaticBatching>();
    TypeRegistry::Register<CustomBatching>();
    TypeRegistry::Register<VolumetricLightRenderer>();
    FieldRegistry::Register<SceneQualitySetting>("hasGodRay", &SceneQualitySetting::hasGodRay);
    FieldRegistry::Register<CustomBatching>("isStaticBatch", &CustomBatching::isStaticBatch);
    using S = HeightFogSetting;
    FieldRegistry::Register<S>("fogColor", &S::fogColor);
    FieldRegistry::Register<S>("fogStartDistance", &S::fogStartDistance);
    FieldRegistry::Register<S>("fogEndDistance", &S::fogEndDistance);
    FieldRegistry::Register<S>("fogHeightStart", &S::fogHeightStart);
    FieldRegistry::Register<S>("fogHeightEnd", &S::fogHeightEnd);
    FieldRegistry::Register<S>("fogHeightScale", &S::fogHeightScale);
    FieldRegistry::Register<S>("directionalIntensity", &S::directionalIntensity);
    FieldRegistry::Register<S>("directionalColor", &S::directionalColor);
    FieldRegistry::Register<S>("directionalScale", &S::directionalScale);
    FieldRegistry::Register<S>("directionalPower", &S::directionalPower);
    // The fog values of the global fog and of an override volume.
    auto values = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        FieldRegistry::Register<T>("fogIntensity", &T::fogIntensity);
        FieldRegistry::Register<T>("fogColor", &T::fogColor);
        FieldRegistry::Register<T>("fogDistanceStart", &T::fogDistanceStart);
        FieldRegistry::Register<T>("fogDistanceEnd", &T::fogDistanceEnd);
        FieldRegistry::Register<T>("fogHeightStart", &T::fogHeightStart);
        FieldRegistry::Register<T>("fogHeightEnd", &T::fogHeightEnd);
        FieldRegistry::Register<T>("skyboxFogHeight", &T::skyboxFogHeight);
        FieldRegistry::Register<T>("skyboxFogFill", &T::skyboxFogFill);
        FieldRegistry::Register<T>("directionalIntensity", &T::directionalIntensity);
        FieldRegistry::Register<T>("directionalColor", &T::directionalColor);
    };
    values(static_cast<HeightFogGlobal*>(nullptr));
    values(static_cast<HeightFogOverride*>(nullptr));
    FieldRegistry::Register<HeightFogOverride>("volumeDistanceFade", &HeightFogOverride::volumeDistanceFade);
    FieldRegistry::Register<CausticModule>("causticIntensity", &CausticModule::causticIntensity);
    FieldRegistry::Register<CausticModule>("ShadowParams", &CausticModule::ShadowParams);
}

void RegisterSky(lua::Registry& reg) {
    using S = SkyDemo;
    reg.Class<S>("SkyDemo")
        .StaticField("rainOn", &S::rainOn)
        .StaticField("snowOn", &S::snowOn)
        .Field("CanUpdate", &S::CanUpdate)
        .Field("UpdateLightRotation", &S::UpdateLightRotation)
        .Field("NeedScreenColorAdjust", &S::NeedScreenColorAdjust)
        .Field("editorUpdate", &S::editorUpdate)
        .Field("sunLight", &S::sunLight)
        .Field("sunDirection", &S::sunDirection)
        .Field("moonDirection", &S::moonDirection)
        .Field("thunderTime", &S::thunderTime)
        .Field("thunderSound", &S::thunderSound)
        .Field("DayPrefab", &S::DayPrefab)
        .Field("NightPrefab", &S::NightPrefab)
        .Field("RainPrefab", &S::RainPrefab)
        .Field("SnowPrefab", &S::SnowPrefab)
        .Field("RainClosePrefab", &S::RainClosePrefab)
        .Field("SnowClosePrefab", &S::SnowClosePrefab)
        .Field("skyRenderer", &S::skyRenderer)
        .Field("skyMaterial", &S::skyMaterial)
        .Field("EmissionMaterial", &S::EmissionMaterial)
        .Field("emissionColor", &S::emissionColor)
        .Field("godRayLight", &S::godRayLight)
        .Field("Timeline", &S::Timeline)
        .Field("rainIntensity", &S::rainIntensity)
        .Field("snowIntensity", &S::snowIntensity)
        .Method("UpdateTimeLine", &S::UpdateTimeLine)
        .Method("UpdateWeather", &S::UpdateWeather)
        .Method("UpdateRainTime", &S::UpdateRainTime)
        .Method("UpdateSnowTime", &S::UpdateSnowTime)
        .Method("StopRain", &S::StopRain)
        .Method("StopSnow", &S::StopSnow)
        .Property("currentTime", &S::currentTime)
        .Property("FogStart", &S::FogStart)
        .Property("FogEnd", &S::FogEnd)
        .Property("FogHeightStart", &S::FogHeightStart)
        .Property("FogHeightEnd", &S::FogHeightEnd)
        .Property("FogHeightScale", &S::FogHeightScale)
        .Property("DirectionalIntensity", &S::DirectionalIntensity)
        .Property("DirectionalScale", &S::DirectionalScale)
        .Property("DirectionalPower", &S::DirectionalPower)
        .Property("SunColor", &S::SunColor)
        .Property("FogColor", &S::FogColor)
        .Property("DirectionalColor", &S::DirectionalColor)
        .Property("RainIntensity", &S::RainIntensity)
        .Property("SnowIntensity", &S::SnowIntensity)
        .Property("EmissionColor", &S::EmissionColor)
        .Property("GodRayColor", &S::GodRayColor);
}

void RegisterQuality(lua::Registry& reg) {
    reg.Class<VolumetricLightRenderer>("VolumetricLightRenderer");
    using Q = SceneQualitySetting;
    reg.Class<Q>("SceneQualitySetting")
        .Field("water", &Q::water)
        .Field("hasGodRay", &Q::hasGodRay)
        .Field("post", &Q::post)
        .Field("volumeLight", &Q::volumeLight)
        .Field("sceneObject", &Q::sceneObject)
        .Field("cam", &Q::cam)
        .Method("ShowVolumeLight", &Q::ShowVolumeLight)
        .Method("ShowWater", &Q::ShowWater)
        .Method("ShowEffect", &Q::ShowEffect)
        .Method("ShowGodRay", &Q::ShowGodRay)
        .Method("ShowAll", &Q::ShowAll);
}

}  // namespace

void RegisterAtmosphereRenderTypes() {
    RegisterFogTypes();
    using vessa::FieldRegistry;
    using vessa::TypeRegistry;
    using L = Game::Plugin::CustomPointLight;
    TypeRegistry::Register<L>();
    TypeRegistry::Register<Game::Plugin::CustomPointLightManager>();
    TypeRegistry::Register<Game::Vek::DynamicGrass>();
    TypeRegistry::Register<Game::Vek::DynamicGrassSphere>();
    // The values a scene carries for them.
    FieldRegistry::Register<L>("Importance", &L::Importance);
    FieldRegistry::Register<L>("Color", &L::Color);
    FieldRegistry::Register<L>("Range", &L::Range);
    FieldRegistry::Register<L>("Intensity", &L::Intensity);
    FieldRegistry::Register<L>("StaticLight", &L::StaticLight);
    FieldRegistry::Register<L>("GraphTimeMultiplier", &L::GraphTimeMultiplier);
    FieldRegistry::Register<L>("GraphIntensityMultiplier", &L::GraphIntensityMultiplier);
    FieldRegistry::Register<L>("canUpdate", &L::canUpdate);
    using M = Game::Plugin::CustomPointLightManager;
    FieldRegistry::Register<M>("Frequency", &M::Frequency);
    FieldRegistry::Register<M>("needSort", &M::needSort);
    FieldRegistry::Register<Game::Vek::DynamicGrass>("Range", &Game::Vek::DynamicGrass::Range);
    FieldRegistry::Register<Game::Vek::DynamicGrass>("checkTick", &Game::Vek::DynamicGrass::checkTick);
    FieldRegistry::Register<Game::Vek::DynamicGrassSphere>("Range", &Game::Vek::DynamicGrassSphere::Range);
}

void RegisterAtmosphereRender(lua::Registry& reg) {
    RegisterPointLights(reg);
    RegisterGrass(reg);
    RegisterFog(reg);
    RegisterSky(reg);
    RegisterQuality(reg);
}
