// The day/night cycle and the weather: what a time of day switches, the sun's pitch, rain and snow
// with their keywords and objects, thunder through the bloom's tone mapping, the tweens of a
// transition, and the planar-shadow channel shared with cloud shadows and caustics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/scene/CausticModule.h"
#include "render/scene/PlanarShadowChannel.h"
#include "render/scene/SkyDemo.h"
#include "tests/engine/render/RenderFixture.h"

namespace vessa {
namespace {

using Game::Plugin::CloudShadow;

class SkyTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        PlanarShadowChannel::ResetForTests();
        QualitySettings::set_shadowmaskMode(ShadowmaskMode::DistanceShadowmask);
        cam = MakeCamera("Main");
    }
    void TearDown() override {
        SkyDemo::rainOn = SkyDemo::snowOn = false;
        QualitySettings::set_shadowmaskMode(ShadowmaskMode::Shadowmask);
        RenderFixture::TearDown();
    }
    GameObject* Obj(const char* name) { return GameObject::Create(name); }
    // A sky with one object in each list, the sun and a day and a night sky material.
    SkyDemo* MakeSky(bool withPost = false) {
        if (withPost) post = cam->gameObject()->AddComponent<PostProcessingBehaviour>();
        GameObject* go = cam->gameObject();
        auto* sky = go->AddComponent<SkyDemo>();
        sky->set_enabled(false);
        day = Obj("Day");
        night = Obj("Night");
        rain = Obj("Rain");
        rainClose = Obj("RainClose");
        sky->DayPrefab = {day};
        sky->NightPrefab = {night};
        sky->RainPrefab = {rain};
        sky->RainClosePrefab = {rainClose};
        GameObject* sunGo = Obj("Sun");
        sun = sunGo->AddComponent<Light>();
        sky->sunLight = sun;
        sky->UpdateLightRotation = true;
        dayMat = Object::New<Material>(MakeShader("Sky", 1, {}));
        nightMat = Object::New<Material>(MakeShader("Sky", 1, {}));
        skyRenderer = Obj("Dome")->AddComponent<MeshRenderer>();
        sky->skyRenderer = skyRenderer;
        sky->skyMaterial = {dayMat, nightMat};
        sky->set_enabled(true);
        player->Step(0.016);  // Start
        return sky;
    }
    static float G(const char* name) { return Shader::GetGlobalFloat(Shader::PropertyToID(name)); }
    Camera* cam = nullptr;
    PostProcessingBehaviour* post = nullptr;
    GameObject *day = nullptr, *night = nullptr, *rain = nullptr, *rainClose = nullptr;
    Light* sun = nullptr;
    Material *dayMat = nullptr, *nightMat = nullptr;
    MeshRenderer* skyRenderer = nullptr;
};

// Guards against 24 not wrapping (or being remembered as 0), the boundary of day at 12, a repeated
// time being applied again, the sun's pitch folding wrongly around the quarters, and a re-enable at
// time 0 leaving every day/night object hidden.
TEST_F(SkyTest, TimeLineTable) {
    SkyDemo* sky = MakeSky();
    sky->UpdateTimeLine(24, 0);
    EXPECT_EQ(sky->Timeline, 0);
    day->SetActive(false);
    sky->UpdateTimeLine(24, 0);  // remembered as 24: nothing
    EXPECT_FALSE(day->activeSelf());
    sky->UpdateTimeLine(0, 0);  // differs from 24: applied
    EXPECT_TRUE(day->activeSelf());

    struct Row {
        float time;
        bool isDay;
    };
    for (Row r : {Row{12, true}, Row{12.01f, false}}) {
        sky->UpdateTimeLine(r.time, 0);
        EXPECT_EQ(day->activeSelf(), r.isDay) << r.time;
        EXPECT_EQ(night->activeSelf(), !r.isDay) << r.time;
        EXPECT_EQ(skyRenderer->sharedMaterial(), r.isDay ? dayMat : nightMat) << r.time;
    }

    struct Pitch {
        float time, pitch;
        bool moon;
    };
    for (Pitch p : {Pitch{6, 0, false}, Pitch{9, 45, false}, Pitch{12, 90, false}, Pitch{15, 45, false},
                    Pitch{21, 225, true}}) {
        sky->UpdateTimeLine(p.time, 0);
        Quaternion want = Quaternion::Euler(p.pitch, 0, 0);
        if (p.moon) want = want * Quaternion::Euler(180, 0, 180);
        EXPECT_GT(std::abs(Quaternion::Dot(sun->transform()->rotation(), want)), 0.9999f) << p.time;
    }

    sky->UpdateTimeLine(0, 0);
    sky->set_enabled(false);
    sky->set_enabled(true);  // deactivates the day, night and rain objects, then applies time 0 again
    EXPECT_TRUE(day->activeSelf());
    EXPECT_FALSE(night->activeSelf());
}

// Guards against intensities of 1 or below 0.1 starting weather, a repeated value redoing the work,
// the close objects not coming back, and snow while it rains clearing the rain.
TEST_F(SkyTest, RainAndSnowTable) {
    SkyDemo* sky = MakeSky(true);
    sky->UpdateTimeLine(10, 0);
    sky->UpdateRainTime(0.5f, 0);
    EXPECT_TRUE(SkyDemo::rainOn);
    EXPECT_TRUE(Shader::IsKeywordEnabled("RAIN_ON"));
    EXPECT_FLOAT_EQ(G("_RainIntensity"), 0.5f);
    EXPECT_TRUE(rain->activeSelf());
    EXPECT_FALSE(rainClose->activeSelf());
    EXPECT_EQ(sky->FogEnd(), std::clamp(sky->Rain.FogEnd.Evaluate(0.5f), 0.0f, 10000.0f));

    sky->UpdateSnowTime(0.5f, 0);  // snow while it rains
    EXPECT_FALSE(Shader::IsKeywordEnabled("RAIN_ON"));
    EXPECT_TRUE(Shader::IsKeywordEnabled("SNOW_ON"));
    EXPECT_TRUE(SkyDemo::rainOn);
    EXPECT_EQ(&sky->ambient(), &sky->Rain);
    sky->StopSnow();

    for (float v : {1.0f, 0.05f}) {
        sky->UpdateRainTime(0.5f, 0);
        post->m_BloomSettings.toneMapping = 2;
        sky->UpdateRainTime(v, 0);
        EXPECT_EQ(sky->rainIntensity, 0) << v;
        EXPECT_FALSE(SkyDemo::rainOn) << v;
        EXPECT_FALSE(rain->activeSelf()) << v;
        EXPECT_TRUE(rainClose->activeSelf()) << v;
        EXPECT_EQ(post->m_BloomSettings.toneMapping, 1) << v;
        EXPECT_EQ(&sky->ambient(), &sky->DayAndNight) << v;
    }
    // Without rain, 0.05 still runs the whole stop (0.05 differs from the applied 0).
    post->m_BloomSettings.toneMapping = 2;
    sky->UpdateRainTime(0.05f, 0);
    EXPECT_EQ(post->m_BloomSettings.toneMapping, 1);
    // The same value again does nothing, not even the weather update.
    sky->UpdateRainTime(0.5f, 0);
    RenderSettings::set_fogEndDistance(-1);
    sky->UpdateRainTime(0.5f, 0);
    EXPECT_EQ(RenderSettings::fogEndDistance(), -1);
}

// Guards against thunder striking outside its chances, a flash that does not fall within 0.4 s, and
// a sound not played.
TEST_F(SkyTest, ThunderAt30Fps) {
    SkyDemo* sky = MakeSky(true);
    auto* sound = Obj("Thunder")->AddComponent<AudioSource>();
    sound->set_playOnAwake(false);
    sky->thunderSound = sound;
    sky->thunderTime = 10;
    Random::InitState(5);
    sky->UpdateRainTime(0.5f, 0);
    const double dt = 1.0 / 30;
    int frame = 0, strikeFrame = -1;
    std::vector<float> toneAfter;
    for (; frame < 30 * 200 && toneAfter.size() < 14; ++frame) {
        player->Step(dt);
        if (strikeFrame < 0 && sky->thunderCurve() > 0) {
            strikeFrame = frame;
            EXPECT_NEAR(post->m_BloomSettings.toneMapping, 1 + 2.5f * (1 - 2.5f * dt), 1e-4);  // about 3.29
        }
        if (strikeFrame >= 0) toneAfter.push_back(post->m_BloomSettings.toneMapping);
    }
    ASSERT_GE(strikeFrame, 0) << "no strike in 200 s";
    // The first chance comes only once more than 10 s of rain have passed.
    EXPECT_GE(strikeFrame + 1, 300) << strikeFrame;
    EXPECT_EQ(sound->record().size(), 1u);
    // About 0.4 s later (12 frames) it is back at 1 and stays there.
    EXPECT_GT(toneAfter[10], 1.0f);
    EXPECT_EQ(toneAfter[13], 1.0f);
}

// Guards against tweens running into the values when no sun light is set, old tweens surviving a new
// transition, and a negative duration not ending at once.
TEST_F(SkyTest, TransitionTweens) {
    SkyDemo* sky = MakeSky();
    sky->UpdateTimeLine(10, 2);
    int withSun = 0;
    for (int i = 0; i < 5; ++i) withSun += sky->tween(i).IsActive();
    EXPECT_EQ(withSun, 5);
    sky->sunLight = nullptr;
    sky->UpdateWeather(2);
    int withoutSun = 0;
    for (int i = 0; i < 5; ++i) withoutSun += sky->tween(i).IsActive();
    EXPECT_EQ(withoutSun, 4);
    EXPECT_FALSE(sky->tween(3));
    EXPECT_EQ(Tweens::activeCount(), 4);
    sky->UpdateWeather(-1);
    player->Step(0.016);
    player->Step(0.016);
    EXPECT_EQ(RenderSettings::fogEndDistance(), sky->FogEnd());
    // Destroying the sky ends its tweens.
    sky->UpdateWeather(5);
    Object::DestroyImmediate(sky);
    player->Step(0.016);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

// Guards against clouds not coming back after a second rain, caustics lost to the first rain, and a
// disable taking the keyword from a writer still enabled.
TEST_F(SkyTest, PlanarShadowChannel) {
    SkyDemo* sky = MakeSky();
    auto* cloud = Obj("Cloud")->AddComponent<CloudShadow>();
    EXPECT_TRUE(Shader::IsKeywordEnabled("CLOUD_ON"));
    for (int i = 0; i < 2; ++i) {
        sky->UpdateRainTime(0.5f, 0);
        EXPECT_FALSE(Shader::IsKeywordEnabled("CLOUD_ON")) << i;
        sky->StopRain();
        EXPECT_TRUE(Shader::IsKeywordEnabled("CLOUD_ON")) << "clouds back after rain " << i;
    }
    // Enabled while it rains: waits for the rain to stop.
    cloud->set_enabled(false);
    EXPECT_FALSE(Shader::IsKeywordEnabled("CLOUD_ON"));
    sky->UpdateRainTime(0.5f, 0);
    cloud->set_enabled(true);
    EXPECT_FALSE(Shader::IsKeywordEnabled("CLOUD_ON"));
    sky->StopRain();
    EXPECT_TRUE(Shader::IsKeywordEnabled("CLOUD_ON"));

    // Caustics: on at once even in rain, and they survive the rain's stop and the cloud's disable.
    auto* caustic = Obj("Caustic")->AddComponent<CausticModule>();
    sky->UpdateRainTime(0.5f, 0);
    caustic->set_enabled(false);
    caustic->set_enabled(true);
    EXPECT_TRUE(Shader::IsKeywordEnabled("CLOUD_ON"));
    sky->StopRain();
    cloud->set_enabled(false);
    EXPECT_TRUE(Shader::IsKeywordEnabled("CLOUD_ON"));
    caustic->set_enabled(false);
    EXPECT_FALSE(Shader::IsKeywordEnabled("CLOUD_ON"));
}

}  // namespace
}  // namespace vessa
