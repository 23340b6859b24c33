#include "render/postfx/PostFxRegistration.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/TypeRegistry.h"
#include "lua/Binding.h"
#include "render/postfx/GrabEffectsRegistration.h"
#include "render/postfx/PostEffectSettings.h"
#include "render/postfx/PostProcessingAgent.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/postfx/ShaderManager.h"

namespace {

// A name from a script: nil is an argument error (a nil string would otherwise read as "").
std::string Name(const std::optional<std::string>& name, const char* op) {
    if (!name) throw std::invalid_argument(std::string("ShaderManager.") + op + ": name is nil");
    return *name;
}

void RegisterShaderManager(lua::Registry& reg) {
    using SM = ShaderManager;
    using Opt = const std::optional<std::string>&;
    reg.Class<SM>("ShaderManager")
        .Constructor<>()
        .StaticProperty("Instance", [] { return &SM::Instance(); })
        .Method("SetReady", &SM::SetReady)
        .Method("IsReady", &SM::IsReady)
        .Method("LoadShaderFromAssetbundle",
                [](SM& m, vessa::AssetBundle* bundle) {
                    if (!bundle)
                        throw std::invalid_argument("ShaderManager.LoadShaderFromAssetbundle: bundle is nil");
                    m.LoadShaderFromAssetbundle(*bundle);
                })
        .Method("AddShader", [](SM& m, Opt n, vessa::Shader* s) { m.AddShader(Name(n, "AddShader"), s); })
        .Method("RemoveShader", [](SM& m, Opt n) { m.RemoveShader(Name(n, "RemoveShader")); })
        .Method("ClearAll", &SM::ClearAll)
        .Method("ReplaceShader",
                [](SM& m, Opt n, vessa::Shader* s) { m.ReplaceShader(Name(n, "ReplaceShader"), s); })
        .Method("ContainShader", [](const SM& m, Opt n) { return m.ContainShader(Name(n, "ContainShader")); })
        .Method("GetShader", [](const SM& m, Opt n) { return m.GetShader(Name(n, "GetShader")); })
        .Method("GetDicShader", [](const SM& m, Opt n) { return m.GetDicShader(Name(n, "GetDicShader")); })
        .Method("GetDicShaders", &SM::GetDicShaders)
        .Method("GetDicShaderNames", &SM::GetDicShaderNames);
}

// Records cross as copies: a script reads one, changes it and assigns it back.
template <class R>
lua::ClassBuilder<R> Record(lua::Registry& reg, const char* name) {
    auto b = reg.Class<R>(name);
    b.template Constructor<>().StaticProperty("defaultSettings", [] { return R::defaultSettings(); });
    b.Field("enabled", &R::enabled);
    return b;
}

void RegisterRecords(lua::Registry& reg) {
    Record<BlurSettings>(reg, "BlurSettings")
        .Field("blurRadius", &BlurSettings::blurRadius)
        .Field("blurSample", &BlurSettings::blurSample)
        .Field("blurIteration", &BlurSettings::blurIteration)
        .Method("Reset", &BlurSettings::Reset);
    Record<RadialBlurSettings>(reg, "RadialBlurSettings")
        .Field("radialBlurFactor", &RadialBlurSettings::radialBlurFactor)
        .Field("radialLerpFactor", &RadialBlurSettings::radialLerpFactor)
        .Field("radialDownSample", &RadialBlurSettings::radialDownSample)
        .Field("radialBlurCenter", &RadialBlurSettings::radialBlurCenter);
    Record<BloomSettings>(reg, "BloomSettings")
        .Field("intensity", &BloomSettings::intensity)
        .Field("iterations", &BloomSettings::iterations)
        .Field("threshold", &BloomSettings::threshold)
        .Field("softThreshold", &BloomSettings::softThreshold)
        .Field("toneMapping", &BloomSettings::toneMapping)
        .Property("thresholdLinear", &BloomSettings::thresholdLinear, &BloomSettings::set_thresholdLinear)
        .Method("Reset", &BloomSettings::Reset);
    Record<AdvanceBloomSettings>(reg, "AdvanceBloomSettings")
        .Field("intensity", &AdvanceBloomSettings::intensity)
        .Field("threshold", &AdvanceBloomSettings::threshold)
        .Field("softKnee", &AdvanceBloomSettings::softKnee)
        .Field("radius", &AdvanceBloomSettings::radius)
        .Field("toneMapping", &AdvanceBloomSettings::toneMapping)
        .Field("blurWeight", &AdvanceBloomSettings::blurWeight)
        .Field("antiFlicker", &AdvanceBloomSettings::antiFlicker)
        .Method("Reset", &AdvanceBloomSettings::Reset);
    Record<DepthOfFiledSettings>(reg, "DepthOfFiledSettings")
        .Field("depthOfFiledFocusDistance", &DepthOfFiledSettings::depthOfFiledFocusDistance)
        .Field("depthOfFiledFocusRange", &DepthOfFiledSettings::depthOfFiledFocusRange)
        .Field("depthOfFiledSamplerScale", &DepthOfFiledSettings::depthOfFiledSamplerScale);
    Record<DistortSettings>(reg, "DistortSettings")
        .Field("ScrollSpeedX", &DistortSettings::ScrollSpeedX)
        .Field("ScrollSpeedY", &DistortSettings::ScrollSpeedY)
        .Field("StrengthX", &DistortSettings::StrengthX)
        .Field("StrengthY", &DistortSettings::StrengthY)
        .Field("distortNoiseTexture", &DistortSettings::distortNoiseTexture)
        .Field("maskTexture", &DistortSettings::maskTexture)
        .Field("distortDownSample", &DistortSettings::distortDownSample);
    Record<ScreenColorAdjustSettings>(reg, "ScreenColorAdjustSettings")
        .Field("brightness", &ScreenColorAdjustSettings::brightness)
        .Field("neutralBlack", &ScreenColorAdjustSettings::neutralBlack)
        .Field("neutralWhite", &ScreenColorAdjustSettings::neutralWhite)
        .Field("neutralLevel", &ScreenColorAdjustSettings::neutralLevel)
        .Field("neutralOffset", &ScreenColorAdjustSettings::neutralOffset)
        .Field("slope", &ScreenColorAdjustSettings::slope)
        .Field("power", &ScreenColorAdjustSettings::power)
        .Field("offset", &ScreenColorAdjustSettings::offset)
        .Field("lut", &ScreenColorAdjustSettings::lut)
        .Field("blend", &ScreenColorAdjustSettings::blend);
    Record<ScreenVignetteSettings>(reg, "ScreenVignetteSettings")
        .Field("color", &ScreenVignetteSettings::color)
        .Field("mask", &ScreenVignetteSettings::mask)
        .Field("opacity", &ScreenVignetteSettings::opacity);
    Record<SharpenSettings>(reg, "SharpenSettings").Field("sharpen", &SharpenSettings::sharpen);
    Record<DrunkSettings>(reg, "DrunkSettings")
        .Field("drunkIntensity", &DrunkSettings::drunkIntensity)
        .Field("pixelRadius", &DrunkSettings::pixelRadius);
    reg.Enum<GlobaFogMode>("GlobaFogMode")
        .Value("Simple", GlobaFogMode::Simple)
        .Value("Height", GlobaFogMode::Height)
        .Value("Linear", GlobaFogMode::Linear)
        .Value("Exponential", GlobaFogMode::Exponential);
    Record<FogSettings>(reg, "FogSettings")
        .Field("fogMode", &FogSettings::fogMode)
        .Field("fogDensity", &FogSettings::fogDensity)
        .Field("fogStart", &FogSettings::fogStart)
        .Field("fogEnd", &FogSettings::fogEnd)
        .Field("fogXSpeed", &FogSettings::fogXSpeed)
        .Field("fogYSpeed", &FogSettings::fogYSpeed)
        .Field("noiseAmount", &FogSettings::noiseAmount)
        .Field("height", &FogSettings::height)
        .Field("fogColor", &FogSettings::fogColor)
        .Field("noiseTexture", &FogSettings::noiseTexture);
    Record<WaterWaveSettings>(reg, "WaterWaveSettings")
        .Field("distanceFactor", &WaterWaveSettings::distanceFactor)
        .Field("timeFactor", &WaterWaveSettings::timeFactor)
        .Field("totalFactor", &WaterWaveSettings::totalFactor)
        .Field("waveWidth", &WaterWaveSettings::waveWidth)
        .Field("waveSpeed", &WaterWaveSettings::waveSpeed)
        .Field("startPos", &WaterWaveSettings::startPos)
        .Field("duration", &WaterWaveSettings::duration);
    Record<ScreenWaterDropSettings>(reg, "ScreenWaterDropSettings")
        .Field("distortion", &ScreenWaterDropSettings::distortion)
        .Field("sizeX", &ScreenWaterDropSettings::sizeX)
        .Field("sizeY", &ScreenWaterDropSettings::sizeY)
        .Field("dropSpeed", &ScreenWaterDropSettings::dropSpeed)
        .Field("maxCalcTime", &ScreenWaterDropSettings::maxCalcTime)
        .Field("waterDropTex", &ScreenWaterDropSettings::waterDropTex);
    Record<ScreenWaterSettings>(reg, "ScreenWaterSettings")
        .Field("pingPong", &ScreenWaterSettings::pingPong)
        .Field("duration", &ScreenWaterSettings::duration)
        .Field("SinStrength", &ScreenWaterSettings::SinStrength)
        .Field("Strength", &ScreenWaterSettings::Strength);
    Record<FXAASettings>(reg, "FXAASettings")
        .Field("contrastThreshold", &FXAASettings::contrastThreshold)
        .Field("relativeThreshold", &FXAASettings::relativeThreshold)
        .Field("subpixelBlending", &FXAASettings::subpixelBlending);
    Record<GodRaySettings>(reg, "GodRaySettings")
        .Field("Sun", &GodRaySettings::Sun)
        .Field("sunSize", &GodRaySettings::sunSize)
        .Field("sunSizeConvergence", &GodRaySettings::sunSizeConvergence)
        .Field("GodRayFalloff", &GodRaySettings::GodRayFalloff)
        .Field("GodRayLength", &GodRaySettings::GodRayLength)
        .Field("GodRaySteps", &GodRaySettings::GodRaySteps)
        .Field("DownSample", &GodRaySettings::DownSample);
    Record<GrayScreenSettings>(reg, "GrayScreenSettings").Field("uberGray", &GrayScreenSettings::uberGray);
    Record<SourceAlphaSettings>(reg, "SourceAlphaSettings");
}

void RegisterComponent(lua::Registry& reg) {
    using P = PostProcessingBehaviour;
    auto c = reg.Class<P>("PostProcessingBehaviour");
    c.StaticProperty("Instance", [] { return P::Instance(); })
        .Field("autoDisable", &P::autoDisable)
        .Field("bEnable", &P::bEnable)
        .Field("needDepthTexture", &P::needDepthTexture)
        .Property("ID_GlobalDepthTexture", [](const P& p) { return p.ID_GlobalDepthTexture; })
        .Property("mainCamera", [](const P& p) { return p.mainCamera.Get(); })
        .Property("DepthTextureEnabled", &P::DepthTextureEnabled, &P::set_DepthTextureEnabled)
        .Method("CheckOneShow", &P::CheckOneShow)
        .Method("SetTextureEnable", &P::SetTextureEnable)
        .Method("InitTargetBuffers", &P::InitTargetBuffers)
        .Method("OnClearTargetBuffers", &P::OnClearTargetBuffers)
        .Method("BeginSplitScreen", &P::BeginSplitScreen);
    // Record fields and properties read copies and store copies; Show switches one effect.
#define VESSA_POSTFX_SCRIPT(kind, effect, S, record, prop, show)                               \
    c.Property(                                                                                \
        #record, [](const P& p) { return p.record; }, [](P& p, const S& v) { p.record = v; }); \
    c.Property(#prop, &P::prop, [](P& p, const S& v) { p.set_##prop(v); });                    \
    c.Method(#show, &P::show);
    VESSA_POSTFX_EFFECTS(VESSA_POSTFX_SCRIPT)
#undef VESSA_POSTFX_SCRIPT
}

// The scripts' facade: every member static; the three selections are weak (a destroyed component
// reads nil).
void RegisterAgent(lua::Registry& reg) {
    using A = PostProcessingAgent;
    using P = PostProcessingBehaviour;
    auto c = reg.Class<A>("PostProcessingAgent");
    c.Constructor<>()
        .StaticProperty(
            "mainCamera", [] { return A::mainCamera.Get(); }, [](vessa::Camera* v) { A::mainCamera = v; })
        .StaticProperty(
            "mainPostProcessingBehaviour", [] { return A::mainPostProcessingBehaviour.Get(); },
            [](P* v) { A::mainPostProcessingBehaviour = v; })
        .StaticProperty(
            "mPostProcessingBehaviour", [] { return A::mPostProcessingBehaviour.Get(); },
            [](P* v) { A::mPostProcessingBehaviour = v; })
        .StaticProperty("postProcessingBehaviour", &A::postProcessingBehaviour);
#define VESSA_AGENT_STATIC(name) c.StaticMethod(#name, &A::name);
    VESSA_AGENT_STATIC(SetMainCamera)
    VESSA_AGENT_STATIC(SetCameraForBehaviour)
    VESSA_AGENT_STATIC(SetPostBehaviour)
    VESSA_AGENT_STATIC(SetMainPostBehaviour)
    VESSA_AGENT_STATIC(ClearCacheBehaviour)
    VESSA_AGENT_STATIC(Dispose)
    VESSA_AGENT_STATIC(SetPostBehaviourEnable)
    VESSA_AGENT_STATIC(SetAutoDisable)
    VESSA_AGENT_STATIC(ShowDepthTexture)
    VESSA_AGENT_STATIC(BeginSplitScreen)
    VESSA_AGENT_STATIC(DisableAllEffect)
    VESSA_AGENT_STATIC(ShowBlurEffect)
    VESSA_AGENT_STATIC(ShowDepthOfFiledEffect)
    VESSA_AGENT_STATIC(ShowScreenColorAdjustEffect)
    VESSA_AGENT_STATIC(ShowScreenColorAdjustNightEffect)
    VESSA_AGENT_STATIC(ShowBloomEffect)
    VESSA_AGENT_STATIC(ShowDistortEffect)
    VESSA_AGENT_STATIC(ShowRadialBlurEffect)
    VESSA_AGENT_STATIC(ShowGlobalFogEffect)
    VESSA_AGENT_STATIC(ShowGodRayEffect)
    VESSA_AGENT_STATIC(ShowSharpenEffect)
    VESSA_AGENT_STATIC(ShowScreenWaterDropEffect)
    VESSA_AGENT_STATIC(ShowWaterWaveEffect)
    VESSA_AGENT_STATIC(ShowScreenWaterEffect)
    VESSA_AGENT_STATIC(ShowSourceAlphaEffect)
    VESSA_AGENT_STATIC(ShowDrunkEffect)
    VESSA_AGENT_STATIC(ShowFXAAEffect)
    VESSA_AGENT_STATIC(ShowGrayScreenEffect)
    VESSA_AGENT_STATIC(ShowScreenVignetteEffect)
    VESSA_AGENT_STATIC(SetBlurEffect)
    VESSA_AGENT_STATIC(SetRadialBlurEffect)
    VESSA_AGENT_STATIC(SetDepthOfFiledEffect)
    VESSA_AGENT_STATIC(SetColorAdjustEffectSimple)
    VESSA_AGENT_STATIC(SetColorAdjustEffect)
    VESSA_AGENT_STATIC(SetColorAdjustNightEffectSimple)
    VESSA_AGENT_STATIC(SetColorAdjustNightEffect)
    VESSA_AGENT_STATIC(SetBloomEffectSimple)
    VESSA_AGENT_STATIC(SetBloomEffect)
    VESSA_AGENT_STATIC(SetDistortEffect)
    VESSA_AGENT_STATIC(SetDistortEffectTexture)
    VESSA_AGENT_STATIC(SetGlobalFogEffectSimple)
    VESSA_AGENT_STATIC(SetGlobalFogEffect)
    VESSA_AGENT_STATIC(SetWaterWaveEffect)
    VESSA_AGENT_STATIC(SetSharpenEffect)
    VESSA_AGENT_STATIC(SetScreenVignetteEffect)
    VESSA_AGENT_STATIC(SetScreenWaterDropEffect)
    VESSA_AGENT_STATIC(SetScreenWaterEffect)
    VESSA_AGENT_STATIC(SetDrunkEffect)
    VESSA_AGENT_STATIC(SetFXAAEffect)
    VESSA_AGENT_STATIC(SetGrayScreenEffect)
#undef VESSA_AGENT_STATIC
}

}  // namespace

void RegisterPostFx(lua::Registry& reg) {
    RegisterShaderManager(reg);
    RegisterRecords(reg);
    RegisterComponent(reg);
    RegisterAgent(reg);
    RegisterGrabEffects(reg);
}

void RegisterPostFxTypes() {
    vessa::TypeRegistry::Register<PostProcessingBehaviour>();
    RegisterGrabEffectsTypes();
}
