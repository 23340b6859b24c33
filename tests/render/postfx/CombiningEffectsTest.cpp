// The combining-pass effects against the contract shaders in strict mode: the bloom pyramid by source
// height (levels, sizes, "_SampleScale", the result alive at the combining draw), the tone-mapping
// thresholds, the grading derivation, the lookup parameters, the god rays' corner rows, depth of field
// with radial blur, the water wave's time line, the grey screen's two modes, the advanced bloom's
// prefiltered size, and a missing own shader switching an effect off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/time/Time.h"
#include "render/postfx/AdvanceBloomEffect.h"
#include "render/postfx/BloomEffect.h"
#include "render/postfx/GodRayEffect.h"
#include "tests/render/postfx/PostFxEffectFixture.h"

namespace {

using postfxtest::FloatOf;
using postfxtest::ValueOf;
using postfxtest::VectorOf;
using vessa::Vector4;
using Strings = std::vector<std::string>;

// "#id/generation" of the target a draw went into, as a bound texture's value text ends.
std::string TexOf(const vessa::DrawLogEntry& drawn) {
    return "#" + std::to_string(drawn.destinationId) + "/" + std::to_string(drawn.destinationGeneration);
}

// The "#id/generation" part of a texture value's text.
std::string Bound(const std::string& value) {
    size_t hash = value.rfind('#');
    return hash == std::string::npos ? value : value.substr(hash);
}

void ExpectVector(const Vector4& got, const Vector4& want, const std::string& what) {
    auto tol = [](float w) { return 1e-5f * std::max(1.0f, std::fabs(w)); };
    EXPECT_NEAR(got.x, want.x, tol(want.x)) << what;
    EXPECT_NEAR(got.y, want.y, tol(want.y)) << what;
    EXPECT_NEAR(got.z, want.z, tol(want.z)) << what;
    EXPECT_NEAR(got.w, want.w, tol(want.w)) << what;
}

class CombiningEffectsTest : public postfxtest::EffectTest {};

// Guards against a wrong level count or size (log2 of the wrong height, no clamp so a tiny source
// or a huge `iterations` makes 0-pixel targets or casts -inf / NaN to int), wrong pass numbers, a
// wrong "_SampleScale", and the result released before the combining pass reads it.
TEST_F(CombiningEffectsTest, BloomPyramidBySourceHeight) {
    struct Row {
        const char* what;
        int w, h;
        float iterations;
        Strings passes;  // "pass WxH" of every bloom draw
        float sampleScale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Row> rows = {
        {"1080 px: two levels",
         1920,
         1080,
         1.7f,
         {"1 960x540", "3 480x270", "4 240x135", "5 480x270"},
         1.2768f},
        {"128 px: one level, no up draw", 228, 128, 1.7f, {"1 114x64", "3 57x32"}, 0.2f},
        {"2 px", 2, 2, 1.7f, {"1 1x1", "3 1x1"}, 0.2f},
        {"1 px: the height counts as 1", 1, 1, 1.7f, {"1 1x1", "3 1x1"}, 0.2f},
        {"NaN iterations: one level", 1920, 1080, nan, {"1 960x540", "3 480x270"}, nan},
        {"huge iterations: 16 levels, each at least 1 px",
         1920,
         1080,
         100,
         {"1 960x540", "3 480x270", "4 240x135", "4 120x67", "4 60x33", "4 30x16",  "4 15x8",    "4 7x4",
          "4 3x2",     "4 1x1",     "4 1x1",     "4 1x1",    "4 1x1",   "4 1x1",    "4 1x1",     "4 1x1",
          "4 1x1",     "5 1x1",     "5 1x1",     "5 1x1",    "5 1x1",   "5 1x1",    "5 1x1",     "5 1x1",
          "5 3x2",     "5 7x4",     "5 15x8",    "5 30x16",  "5 60x33", "5 120x67", "5 240x135", "5 480x270"},
         101.0768f + 0.5f - 101},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Resize(r.w, r.h);
        post->m_BloomSettings.iterations = r.iterations;
        post->set_bloomSettings(post->m_BloomSettings);
        Show(post->m_BloomSettings, &PostProcessingBehaviour::ShowBloomEffect);
        Frame();
        EXPECT_EQ(PassSizes("Hidden/BloomEffect"), r.passes);
        auto bloom = Draws("Hidden/BloomEffect");
        ASSERT_FALSE(bloom.empty());
        float scale = FloatOf(*bloom.front(), "_SampleScale");
        if (std::isnan(r.sampleScale))
            EXPECT_TRUE(std::isnan(scale));
        else
            EXPECT_NEAR(scale, r.sampleScale, 1e-3f);
        const auto& uber = Uber();
        EXPECT_EQ(Bound(ValueOf(uber, "_BloomTex")), TexOf(*bloom.back())) << "the last level is the result";
        EXPECT_EQ(vessa::ContentText(uber.content).find("Stale"), std::string::npos)
            << "alive at the combining draw";
        EXPECT_EQ(Keywords(uber), Strings{"BLOOM"});
        auto* effect = dynamic_cast<BloomEffect*>(post->bloomEffect.get());
        ASSERT_NE(effect, nullptr);
        for (int i = 0; i < BloomEffect::kMaxIterations; ++i)
            EXPECT_TRUE(!effect->m_blurBuffer1[i] && !effect->m_blurBuffer2[i])
                << "slots empty between frames";
        EXPECT_EQ(post->pool()->outstanding(), 0);
    }
}

// Guards against a threshold compared with >= instead of >, and a tone-mapping value written
// without its keyword (or the reverse).
TEST_F(CombiningEffectsTest, ToneMappingThresholds) {
    struct Row {
        const char* what;
        std::function<void()> setUp;
        bool toneMapping;
        float toneMap;
    };
    const std::vector<Row> rows = {
        {"bloom toneMapping 1: none",
         [&] {
             post->m_BloomSettings.toneMapping = 1;
             post->set_bloomSettings(post->m_BloomSettings);
             Show(post->m_BloomSettings, &PostProcessingBehaviour::ShowBloomEffect);
         },
         false, 0},
        {"bloom toneMapping 1.5",
         [&] {
             post->m_BloomSettings.toneMapping = 1.5f;
             post->set_bloomSettings(post->m_BloomSettings);
             Show(post->m_BloomSettings, &PostProcessingBehaviour::ShowBloomEffect);
         },
         true, 1.5f},
        {"advanced bloom toneMapping 0: none",
         [&] {
             post->m_advanceBloomSettings.toneMapping = 0;
             post->set_advanceBloomSettings(post->m_advanceBloomSettings);
             Show(post->m_advanceBloomSettings, &PostProcessingBehaviour::ShowAdvanceBloomEffect);
         },
         false, 0},
        {"advanced bloom toneMapping 0.25",
         [&] {
             post->m_advanceBloomSettings.toneMapping = 0.25f;
             post->set_advanceBloomSettings(post->m_advanceBloomSettings);
             Show(post->m_advanceBloomSettings, &PostProcessingBehaviour::ShowAdvanceBloomEffect);
         },
         true, 0.25f},
        {"grading brightness 0: none",
         [&] {
             Show(post->m_ScreenColorAdjustSettings, &PostProcessingBehaviour::ShowScreenColorAdjustEffect);
         },
         false, 0},
        {"grading brightness 0.5",
         [&] {
             post->m_ScreenColorAdjustSettings.brightness = 0.5f;
             post->set_screenColorAdjustSettings(post->m_ScreenColorAdjustSettings);
             Show(post->m_ScreenColorAdjustSettings, &PostProcessingBehaviour::ShowScreenColorAdjustEffect);
         },
         true, 0.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        vessa::Object::DestroyImmediate(post);
        post = go->AddComponent<PostProcessingBehaviour>();
        r.setUp();
        Frame();
        const auto& uber = Uber();
        Strings kw = Keywords(uber);
        EXPECT_EQ(std::find(kw.begin(), kw.end(), "TONEMAPPING") != kw.end(), r.toneMapping);
        if (r.toneMapping) {
            EXPECT_FLOAT_EQ(FloatOf(uber, "_ToneMap"), r.toneMap);
            ExpectVector(VectorOf(uber, "_NeutralTonemapperParams"), {2.43f, 0.08f, 0.59f, 0.14f}, "params");
        } else {
            EXPECT_EQ(ValueOf(uber, "_ToneMap"), "");
        }
    }
}

// Guards against a wrong grading derivation (luma not removed, the factor not applied to alpha, the
// power's floor missing), "_Slope" / "_Power" / "_Offset" skipped for neutral wheels, and wrong lookup
// parameters.
TEST_F(CombiningEffectsTest, GradingDerivationAndLookup) {
    struct Row {
        const char* what;
        vessa::Color slope, power, offset;
        bool grading;
        Vector4 wantSlope, wantPower, wantOffset;
    };
    const std::vector<Row> rows = {
        {"all wheels zero: neutral values, no keyword",
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         false,
         {1, 1, 1, 0},
         {1, 1, 1, 0},
         {0, 0, 0, 0}},
        // gain: v = (0.8, 0, 0, 0), luma 0.17008; gamma: v.a = 0.4, 1 / 1.4; lift: v.a = 0.2.
        {"red gain, gamma and lift alpha",
         {1, 0, 0, 0},
         {0, 0, 0, 0.5f},
         {0, 0, 0, 1},
         true,
         {1.62992f, 0.82992f, 0.82992f, 0},
         {0.7142857f, 0.7142857f, 0.7142857f, 0},
         {0.2f, 0.2f, 0.2f, 0}},
        // gamma: v.a = -1.6, -0.6 is floored at 0.001.
        {"gamma below the floor",
         {0, 0, 0, 0},
         {0, 0, 0, -2},
         {0, 0, 0, 0},
         true,
         {1, 1, 1, 0},
         {1000, 1000, 1000, 0},
         {0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto& rec = post->m_ScreenColorAdjustSettings;
        rec.slope = r.slope;
        rec.power = r.power;
        rec.offset = r.offset;
        post->set_screenColorAdjustSettings(rec);
        Show(rec, &PostProcessingBehaviour::ShowScreenColorAdjustEffect);
        Frame();
        const auto& uber = Uber();
        Strings kw = Keywords(uber);
        EXPECT_EQ(std::find(kw.begin(), kw.end(), "COLORGRADING") != kw.end(), r.grading);
        ExpectVector(VectorOf(uber, "_Slope"), r.wantSlope, "_Slope");
        ExpectVector(VectorOf(uber, "_Power"), r.wantPower, "_Power");
        ExpectVector(VectorOf(uber, "_Offset"), r.wantOffset, "_Offset");
    }

    auto* lut = vessa::Object::New<vessa::Texture2D>(256, 16);
    post->m_ScreenColorAdjustSettings.lut = lut;
    post->m_ScreenColorAdjustSettings.blend = 0.75f;
    post->set_screenColorAdjustSettings(post->m_ScreenColorAdjustSettings);
    Frame();
    ExpectVector(VectorOf(Uber(), "_UserLut_Params"), {1.0f / 256, 1.0f / 16, 15, 0.75f}, "lookup");
    Strings kw = Keywords(Uber());
    EXPECT_NE(std::find(kw.begin(), kw.end(), "LUT"), kw.end());
}

// Guards against the night grading not overriding the day's names, and against a value only the day
// set (its lookup strip, its tone mapping) being dropped.
TEST_F(CombiningEffectsTest, DayAndNightGradings) {
    auto& day = post->m_ScreenColorAdjustSettings;
    day.lut = vessa::Object::New<vessa::Texture2D>(256, 16);
    day.brightness = 0.5f;
    day.slope = {1, 0, 0, 0};
    post->set_screenColorAdjustSettings(day);
    Show(day, &PostProcessingBehaviour::ShowScreenColorAdjustEffect);
    auto& night = post->m_ScreenColorNightAdjustSettings;
    night.slope = {0, 0, 1, 0};
    post->set_screenColorAdjustNightSettings(night);
    Show(night, &PostProcessingBehaviour::ShowScreenColorAdjustNightEffect);
    Frame();
    const auto& uber = Uber();
    Vector4 slope = VectorOf(uber, "_Slope");
    EXPECT_GT(slope.z, slope.x) << "the night's blue gain holds";
    Strings kw = Keywords(uber);
    for (const char* k : {"COLORGRADING", "LUT", "TONEMAPPING"})
        EXPECT_NE(std::find(kw.begin(), kw.end(), k), kw.end()) << k;
    EXPECT_FLOAT_EQ(FloatOf(uber, "_ToneMap"), 0.5f);
}

// Guards against the corner rows in the wrong order (the engine gives BL, TL, TR, BR; the rows are
// BL, BR, TL, TR), corners left in camera space, the wrong passes or sizes, a division by a zero
// step count, and a sun behind the camera being refused.
TEST_F(CombiningEffectsTest, GodRaysCornerRowsAndPasses) {
    auto* sunGo = vessa::GameObject::Create("Sun");
    auto* sun = sunGo->AddComponent<vessa::Light>();
    sun->set_color({1, 0.5f, 0, 1});
    sun->set_intensity(2);
    // The sun shines along the camera's view: its point lies behind the camera.
    go->transform()->set_rotation(vessa::Quaternion::Euler(0, 90, 0));
    sunGo->transform()->set_rotation(vessa::Quaternion::Euler(0, 90, 0));
    camera->set_fieldOfView(90);
    camera->set_aspect(2);
    camera->set_farClipPlane(10);
    auto& rec = post->m_godRaySettings;
    rec.Sun = sun;
    rec.GodRaySteps = 0;
    rec.DownSample = 2;
    post->set_godRaySettings(rec);
    Show(rec, &PostProcessingBehaviour::ShowGodRayEffect);
    Frame();

    EXPECT_EQ(PassSizes("Hidden/ScreenGodRayEffect"),
              (Strings{"0 960x540", "1 480x270", "2 480x270", "2 480x270"}));
    auto draws = Draws("Hidden/ScreenGodRayEffect");
    ASSERT_EQ(draws.size(), 4u);
    const auto& first = *draws.front();
    auto it = first.material->values.find(vessa::Shader::PropertyToID("_FrustumCornersWS"));
    ASSERT_NE(it, first.material->values.end());
    const auto& m = std::get<vessa::Matrix4x4>(it->second);
    // Camera-space corners at the far plane: (+-20, +-10, 10); turned 90 degrees about y: (z, y, -x).
    ExpectVector(m.GetRow(0), {10, -10, 20, 0}, "bottom-left");
    ExpectVector(m.GetRow(1), {10, -10, -20, 0}, "bottom-right");
    ExpectVector(m.GetRow(2), {10, 10, 20, 0}, "top-left");
    ExpectVector(m.GetRow(3), {10, 10, -20, 0}, "top-right");
    EXPECT_LT(VectorOf(first, "_SunScreenPos").z, 0) << "projected behind the camera";
    const auto& rays = *draws[2];
    ExpectVector(VectorOf(rays, "_SunColor"), {2, vessa::Mathf::GammaToLinearSpace(0.5f) * 2, 0, 2},
                 "sun colour");
    EXPECT_EQ(ValueOf(rays, "_GodRaySteps"), "0") << "the record's value";
    const auto& blur = *draws[3];
    EXPECT_FLOAT_EQ(FloatOf(blur, "_GodRayLength"), 3) << "0 steps count as 1";
    EXPECT_FLOAT_EQ(FloatOf(blur, "_GodRayFalloff"), 1);
    ExpectVector(VectorOf(blur, "_SunColor"), {0, 0, 0, 0}, "second round without the sun");
    EXPECT_EQ(Bound(ValueOf(Uber(), "_GodRayBlurTex")), TexOf(blur));

    sunGo->SetActive(false);
    Frame();
    EXPECT_TRUE(Draws("Hidden/ScreenGodRayEffect").empty());
    // Switched off; the frame then drew nothing else, so the component disabled itself too.
    EXPECT_TRUE(!post->godRayEffect || !post->godRayEffect->Active())
        << "an inactive sun switches the rays off";
    EXPECT_FALSE(post->m_godRaySettings.enabled);
}

// Guards against the depth of field's four draws with wrong offsets or sizes, and "_BlurTex" holding
// the depth of field's image when the radial blur ran after it.
TEST_F(CombiningEffectsTest, DepthOfFieldWithRadialBlur) {
    Show(post->m_DepthOfFiledSettings, &PostProcessingBehaviour::ShowDepthOfFiledEffect);
    post->m_RadialBlurSettings.radialDownSample = -1;  // masked to 31: a 1-pixel target, not a 0-pixel one
    post->set_radialBlurSettings(post->m_RadialBlurSettings);
    Show(post->m_RadialBlurSettings, &PostProcessingBehaviour::ShowRadialBlurEffect);
    Frame();
    auto dof = Draws("Hidden/DepthOfField");
    ASSERT_EQ(dof.size(), 4u);
    EXPECT_EQ(PassSizes("Hidden/DepthOfField"),
              (Strings{"0 960x540", "0 960x540", "0 960x540", "0 960x540"}));
    for (size_t i = 0; i < 4; ++i)
        ExpectVector(VectorOf(*dof[i], "_offsets"),
                     i % 2 == 0 ? Vector4(0, 0.5f, 0, 0) : Vector4(0.5f, 0, 0, 0),
                     "offsets " + std::to_string(i));
    auto radial = Draws("Hidden/RadialBlurShader");
    ASSERT_EQ(radial.size(), 1u);
    EXPECT_EQ(PassSizes("Hidden/RadialBlurShader"), Strings{"0 1x1"});
    const auto& uber = Uber();
    EXPECT_EQ(Bound(ValueOf(uber, "_BlurTex")), TexOf(*radial.front()));
    EXPECT_EQ(Keywords(uber), (Strings{"DEPTHOFFILED", "RADIALBLUR"}));
    EXPECT_FLOAT_EQ(FloatOf(uber, "_focusDistance"), 20);
    EXPECT_FLOAT_EQ(FloatOf(uber, "_LerpFactor"), 2);
}

// Guards against the wave ending one frame early (>= instead of >) or never, and a wrong travelled
// distance.
TEST_F(CombiningEffectsTest, WaterWaveTimeLine) {
    Show(post->m_WaterWaveSettings, &PostProcessingBehaviour::ShowWaterWaveEffect);
    struct Row {
        double step;  // seconds since the show
        bool drawn;
        float distance;
    };
    const double start = vessa::Time::timeAsDouble();
    for (const Row& r :
         std::vector<Row>{{0, true, 0}, {0.5, true, 0.6f}, {1, true, 1.2f}, {1.25, false, 0}}) {
        AdvanceTo(start + r.step);
        Frame();
        SCOPED_TRACE(vessa::Time::time());
        if (!r.drawn) {
            EXPECT_TRUE(Draws("Hidden/Uber").empty()) << "no contribution: a plain copy";
            continue;
        }
        const auto& uber = Uber();
        EXPECT_EQ(Keywords(uber), Strings{"WATERWAVE"});
        EXPECT_NEAR(FloatOf(uber, "_curWaveDis"), r.distance, 1e-5f);
    }
    EXPECT_FALSE(post->m_WaterWaveSettings.enabled) << "switched off after its duration";
}

// Guards against the grey screen drawing in the wrong mode: combining gives the keyword only; the
// stand-alone mode draws the image straight into the destination through every pass.
TEST_F(CombiningEffectsTest, GrayScreenModes) {
    Show(post->m_grayScreenSettings, &PostProcessingBehaviour::ShowGrayScreenEffect);
    Frame();
    EXPECT_EQ(Keywords(Uber()), Strings{"GRAY_SCREEN"});
    EXPECT_TRUE(Draws("Hidden/GrayScreen").empty());

    post->m_grayScreenSettings.uberGray = false;
    post->set_grayScreenSettings(post->m_grayScreenSettings);
    Frame();
    EXPECT_TRUE(Draws("Hidden/Uber").empty());
    auto gray = Draws("Hidden/GrayScreen");
    ASSERT_EQ(gray.size(), 1u);
    EXPECT_EQ(gray.front()->pass, -1);
    EXPECT_EQ(gray.front()->destinationId, destination->GetInstanceID());
    EXPECT_EQ(vessa::ContentText(destination->content()), "GrayScreen(Texture(src))");
}

// Guards against the advanced bloom's prefiltered size ignoring the platform, its passes mixed up with
// the bloom's, its keywords left over from the previous frame, and "ANTI_FLICKER" not reaching the
// own material.
TEST_F(CombiningEffectsTest, AdvanceBloomPrefilterByPlatform) {
    struct Row {
        vessa::RuntimePlatform platform;
        bool antiFlicker;
        std::string prefilter;
        Strings ownKeywords;
    };
    for (const Row& r :
         std::vector<Row>{{vessa::RuntimePlatform::Android, true, "0 960x540", {"ANTI_FLICKER"}},
                          {vessa::RuntimePlatform::WindowsPlayer, false, "0 1920x1080", {}}}) {
        SCOPED_TRACE(r.prefilter);
        vessa::Application::set_platform(r.platform);
        post->m_advanceBloomSettings.antiFlicker = r.antiFlicker;
        post->set_advanceBloomSettings(post->m_advanceBloomSettings);
        Show(post->m_advanceBloomSettings, &PostProcessingBehaviour::ShowAdvanceBloomEffect);
        Frame();
        Strings passes = PassSizes("Hidden/AdvanceBloomEffect");
        ASSERT_FALSE(passes.empty());
        EXPECT_EQ(passes.front(), r.prefilter);
        EXPECT_EQ(passes[1].substr(0, 2), "1 ");
        EXPECT_EQ(passes.back().substr(0, 2), "3 ");
        EXPECT_EQ(Draws("Hidden/AdvanceBloomEffect").front()->material->keywords, r.ownKeywords);
        EXPECT_EQ(Bound(ValueOf(Uber(), "_BloomTex")), TexOf(*Draws("Hidden/AdvanceBloomEffect").back()));
    }
}

// Guards against an effect drawing without a usable own shader (or crashing): it reports false, and the
// component switches it off and clears its record.
TEST_F(CombiningEffectsTest, MissingOwnShaderSwitchesOff) {
    vessa::Shader* bloomShader = ShaderManager::Instance().GetShader("Hidden/BloomEffect");
    ASSERT_NE(bloomShader, nullptr);
    bloomShader->set_isSupported(false);
    Show(post->m_BloomSettings, &PostProcessingBehaviour::ShowBloomEffect);
    Show(post->m_SharpenSettings, &PostProcessingBehaviour::ShowSharpenEffect);
    Frame();
    EXPECT_FALSE(post->bloomEffect->Active());
    EXPECT_FALSE(post->m_BloomSettings.enabled);
    EXPECT_EQ(Keywords(Uber()), Strings{"SHARPEN"}) << "the other effect still combines";
    EXPECT_FLOAT_EQ(FloatOf(Uber(), "_Sharpen"), 3);
    bloomShader->set_isSupported(true);
}

}  // namespace

namespace {

// Guards against a pooled texture outliving its frame on a material that lives on: the bloom's
// "_BaseTex" read by the next frame's prefilter, and "_BloomTex" left on the shared material once
// the bloom is off (both would be stale or released reads, error entries in TearDown).
TEST_F(CombiningEffectsTest, PooledBindingsDoNotOutliveTheFrame) {
    Show(post->m_BloomSettings, &PostProcessingBehaviour::ShowBloomEffect);
    Show(post->m_SharpenSettings, &PostProcessingBehaviour::ShowSharpenEffect);
    Frame();
    Frame();
    EXPECT_EQ(Draws("Hidden/BloomEffect").size(), 4u);
    post->m_BloomSettings.enabled = false;
    post->ShowBloomEffect(false);
    Frame();
    EXPECT_EQ(Keywords(Uber()), Strings{"SHARPEN"});
    EXPECT_EQ(ValueOf(Uber(), "_BloomTex"), "none") << "unbound after its frame";
}

}  // namespace
