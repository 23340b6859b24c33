// The stand-alone effects against the contract shaders in strict mode: blur sizes and rounds
// (iteration 0, sample 0, shift counts masked), the screen water's and the water drops' time lines,
// the fog's parameter table (an out-of-range mode included) and corner rays, drunk and anti-aliasing
// values, and source alpha's two textures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/Texture2D.h"
#include "engine/time/Time.h"
#include "tests/render/postfx/PostFxEffectFixture.h"

namespace {

using postfxtest::FloatOf;
using postfxtest::ValueOf;
using postfxtest::VectorOf;
using Strings = std::vector<std::string>;

class StandaloneEffectsTest : public postfxtest::EffectTest {
protected:
    // Every entry of the frame as "Kind shader pass WxH" (the destination's size, "screen" for none).
    static Strings Log() {
        Strings out;
        for (const auto& e : vessa::DrawLog::entries()) {
            auto* rt = dynamic_cast<vessa::RenderTexture*>(vessa::Object::FindByInstanceID(e.destinationId));
            std::string size =
                rt ? std::to_string(rt->width()) + "x" + std::to_string(rt->height()) : "screen";
            std::string line = vessa::DrawLog::KindName(e.kind);
            if (!e.what.empty()) line += " " + e.what + " " + std::to_string(e.pass);
            out.push_back(line + " " + size);
        }
        return out;
    }
};

// Guards against blur targets of 0 pixels (an unmasked or negative shift), rounds run for a count of
// 0, and the blur's own temporaries left out of the engine's pool.
TEST_F(StandaloneEffectsTest, BlurSizesAndRounds) {
    struct Row {
        const char* what;
        int sample, iterations;
        Strings log;
    };
    const std::string b = "Blit Hidden/BlurEffect -1 ";
    const std::vector<Row> rows = {
        {"iteration 0: down and up, no blur draws", 2, 0, {"Copy 480x270", "Copy 1920x1080"}},
        {"sample 0: full size", 0, 1, {"Copy 1920x1080", b + "1920x1080", b + "1920x1080", "Copy 1920x1080"}},
        {"negative sample: masked to 31, one pixel",
         -1,
         1,
         {"Copy 1x1", b + "1x1", b + "1x1", "Copy 1920x1080"}},
        {"sample 40: masked to 8", 40, 0, {"Copy 7x4", "Copy 1920x1080"}},
        {"negative iterations: no rounds", 2, -3, {"Copy 480x270", "Copy 1920x1080"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto& rec = post->m_BlurSetting;
        rec.blurSample = r.sample;
        rec.blurIteration = r.iterations;
        rec.blurRadius = 2.5f;
        post->set_blurSetting(rec);
        Show(rec, &PostProcessingBehaviour::ShowBlurEffect);
        Frame();
        EXPECT_EQ(Log(), r.log);
        for (const auto* e : Draws("Hidden/BlurEffect")) EXPECT_FLOAT_EQ(FloatOf(*e, "_BlurRadius"), 2.5f);
        EXPECT_EQ(vessa::RenderTexture::temporaryInUseCount(), 0);
    }
}

// Guards against the ripple's strength curve (ping-pong falling in the second half), the end test
// (drawn at exactly the duration, false after it, false for a NaN duration).
TEST_F(StandaloneEffectsTest, ScreenWaterTimeLine) {
    struct Row {
        double at;
        bool drawn;
        float strength;
    };
    struct Case {
        const char* what;
        bool pingPong;
        float duration;
        std::vector<Row> rows;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"ping-pong over 1 s",
         true,
         1,
         {{0.25, true, 12.5f}, {0.75, true, 12.5f}, {1, true, 0}, {1.25, false, 0}}},
        {"linear over 2 s", false, 2, {{0.5, true, 25}, {2, true, 100}, {2.25, false, 0}}},
        {"NaN duration", true, nan, {{0.25, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& rec = post->m_ScreenWaterSettings;
        rec.pingPong = c.pingPong;
        rec.duration = c.duration;
        post->set_screenWaterSettings(rec);
        Show(rec, &PostProcessingBehaviour::ShowScreenWaterEffect);
        double start = vessa::Time::timeAsDouble();
        for (const Row& r : c.rows) {
            AdvanceTo(start + r.at);
            SCOPED_TRACE(r.at);
            Frame();
            auto draws = Draws("Custom/Screen/CustomScreenWaterCircle");
            ASSERT_EQ(draws.size(), r.drawn ? 1u : 0u);
            if (r.drawn) {
                EXPECT_FLOAT_EQ(FloatOf(*draws.front(), "_Strength"), r.strength);
                EXPECT_FLOAT_EQ(FloatOf(*draws.front(), "_SinStrength"), 60);
            }
        }
        EXPECT_FALSE(post->m_ScreenWaterSettings.enabled) << "switched off once ended";
    }
}

// Guards against "_CurTime" not clamped to 1 and a cycle that never restarts (or restarts at exactly
// maxCalcTime), and against drawing without the drop texture.
TEST_F(StandaloneEffectsTest, WaterDropCycle) {
    auto& rec = post->m_ScreenWaterDropSettings;
    Show(rec, &PostProcessingBehaviour::ShowScreenWaterDropEffect);
    Frame();
    EXPECT_TRUE(Draws("Hidden/ScreenWaterDropEffect").empty()) << "no drop texture: false";
    EXPECT_FALSE(post->m_ScreenWaterDropSettings.enabled);

    rec.waterDropTex = vessa::Object::New<vessa::Texture2D>(64, 64);
    post->set_screenWaterDropSettings(rec);
    Show(rec, &PostProcessingBehaviour::ShowScreenWaterDropEffect);
    double start = vessa::Time::timeAsDouble();
    for (auto [at, cur] :
         std::vector<std::pair<double, float>>{{0.5, 0.5f}, {1, 1}, {20, 1}, {20.5, 0}, {21, 0.5f}}) {
        AdvanceTo(start + at);
        SCOPED_TRACE(at);
        Frame();
        auto draws = Draws("Hidden/ScreenWaterDropEffect");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_FLOAT_EQ(FloatOf(*draws.front(), "_CurTime"), cur);
        EXPECT_FLOAT_EQ(FloatOf(*draws.front(), "_DropSpeed"), 3.6f);
    }
}

// Guards against the fog's parameter mapping (linear's inverse range and its zero guard, the
// exponential factor, height using the simple values) and an out-of-range mode drawn as a pass.
TEST_F(StandaloneEffectsTest, FogParameterTable) {
    struct Row {
        const char* what;
        int mode;
        float start, end;
        int pass;  // -2: no draw, the fog is switched off
        float density, fogStart, fogEnd;
    };
    const std::vector<Row> rows = {
        {"Simple", 0, 0, 4, 0, 0.12f, 0, 4},
        {"Height: the simple values, pass 1", 1, 0, 4, 1, 0.12f, 0, 4},
        {"Linear", 2, 0, 4, 2, 0.12f, -0.03f, 1},
        {"Linear with start equal to end", 2, 4, 4, 2, 0.12f, 0, 0},
        {"Exponential", 3, 0, 4, 3, 0.1731234f, 0, 4},
        {"mode 7: no pass 7, switched off", 7, 0, 4, -2, 0, 0, 0},
        {"mode -1", -1, 0, 4, -2, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto& rec = post->m_FogSettings;
        rec.fogMode = static_cast<GlobaFogMode>(r.mode);
        rec.fogStart = r.start;
        rec.fogEnd = r.end;
        post->set_fogSettings(rec);
        Show(rec, &PostProcessingBehaviour::ShowGlobalFogEffect);
        Frame();
        auto draws = Draws("Hidden/GlobalFog");
        if (r.pass == -2) {
            EXPECT_TRUE(draws.empty());
            EXPECT_FALSE(post->m_FogSettings.enabled);
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        const auto& d = *draws.front();
        EXPECT_EQ(d.pass, r.pass);
        EXPECT_FLOAT_EQ(FloatOf(d, "_FogDensity"), r.density);
        EXPECT_NEAR(FloatOf(d, "_FogStart"), r.fogStart, 1e-6f);
        EXPECT_NEAR(FloatOf(d, "_FogEnd"), r.fogEnd, 1e-6f);
        EXPECT_FLOAT_EQ(FloatOf(d, "_Distance"), 50);
    }
}

// Guards against the corner rays in the wrong rows or scaled per corner instead of by the one scale.
TEST_F(StandaloneEffectsTest, FogCornerRays) {
    camera->set_fieldOfView(90);
    camera->set_nearClipPlane(1);
    camera->set_aspect(2);
    Show(post->m_FogSettings, &PostProcessingBehaviour::ShowGlobalFogEffect);
    Frame();
    auto draws = Draws("Hidden/GlobalFog");
    ASSERT_EQ(draws.size(), 1u);
    auto it = draws.front()->material->values.find(vessa::Shader::PropertyToID("_FrustumCornersRay"));
    ASSERT_NE(it, draws.front()->material->values.end());
    const auto& m = std::get<vessa::Matrix4x4>(it->second);
    // halfHeight 1, toRight (2, 0, 0): every corner is (+-2, +-1, 1), of length sqrt(6) = the scale.
    const vessa::Vector4 want[4] = {{-2, -1, 1, 0}, {2, -1, 1, 0}, {2, 1, 1, 0}, {-2, 1, 1, 0}};
    for (int row = 0; row < 4; ++row) {
        vessa::Vector4 got = m.GetRow(row);
        EXPECT_NEAR(got.x, want[row].x, 1e-5f) << row;
        EXPECT_NEAR(got.y, want[row].y, 1e-5f) << row;
        EXPECT_NEAR(got.z, want[row].z, 1e-5f) << row;
        EXPECT_EQ(got.w, 0) << row;
    }
}

// Guards against the drunk and anti-aliasing values under the wrong names or the draw not reaching
// the destination.
TEST_F(StandaloneEffectsTest, DrunkAndAntiAliasingValues) {
    Show(post->m_DrunkSettings, &PostProcessingBehaviour::ShowDrunkEffect);
    Frame();
    auto drunk = Draws("Hidden/DrunkEffect");
    ASSERT_EQ(drunk.size(), 1u);
    EXPECT_EQ(drunk.front()->destinationId, destination->GetInstanceID());
    EXPECT_FLOAT_EQ(FloatOf(*drunk.front(), "_DrunkIntensity"), 0.8f);
    EXPECT_FLOAT_EQ(FloatOf(*drunk.front(), "_PixelRadius"), 1);

    post->m_DrunkSettings.enabled = false;
    post->ShowDrunkEffect(false);
    Show(post->m_FXAASettings, &PostProcessingBehaviour::ShowFXAAEffectEffect);
    Frame();
    auto fxaa = Draws("Hidden/FXAA");
    ASSERT_EQ(fxaa.size(), 1u);
    EXPECT_FLOAT_EQ(FloatOf(*fxaa.front(), "_ContrastThreshold"), 0.0312f);
    EXPECT_FLOAT_EQ(FloatOf(*fxaa.front(), "_RelativeThreshold"), 0.063f);
    EXPECT_FLOAT_EQ(FloatOf(*fxaa.front(), "_SubpixelBlending"), 1);
}

// Guards against source alpha handing its shader the processed image twice instead of the frame's
// untouched source.
TEST_F(StandaloneEffectsTest, SourceAlphaTextures) {
    Show(post->m_sourceAlphaSettings, &PostProcessingBehaviour::ShowSourceAlhpaEffect);
    Frame();
    auto draws = Draws("Custom/PostEffect/SourceAlpha");
    ASSERT_EQ(draws.size(), 1u);
    const auto& d = *draws.front();
    EXPECT_NE(ValueOf(d, "_SourceTexture").find("#" + std::to_string(source->GetInstanceID()) + "/"),
              std::string::npos);
    EXPECT_NE(ValueOf(d, "_DestinationTexture").find("#" + std::to_string(d.sourceId) + "/"),
              std::string::npos);
    EXPECT_NE(d.sourceId, source->GetInstanceID());
    EXPECT_EQ(d.destinationId, destination->GetInstanceID());
}

}  // namespace
