// The script facade from C++: what each selection operation selects, the four forms of
// SetPostBehaviourEnable, DisableAllEffect leaving the vignette and the advanced bloom, setters
// that never switch an effect, the argument-to-field mapping where the names differ, the fog mode's
// warning, and the weak statics.
#include "render/postfx/PostProcessingAgent.h"

#include <gtest/gtest.h>

#include "tests/lua/binding/BindingFixture.h"
#include "tests/render/postfx/PostFxEffectFixture.h"

namespace {

class PostProcessingAgentTest : public postfxtest::EffectTest {
protected:
    void TearDown() override {
        PostProcessingAgent::Dispose();
        EffectTest::TearDown();
    }
};

// Guards against a selection operation picking the wrong component, SetCameraForBehaviour dropping
// the cached main component, and switches or setters acting without a selection.
TEST_F(PostProcessingAgentTest, SelectionTable) {
    using A = PostProcessingAgent;
    auto* bare = vessa::GameObject::Create("Bare")->AddComponent<vessa::Camera>();
    struct Row {
        const char* what;
        std::function<void()> op;
        vessa::Camera* mainCamera;
        PostProcessingBehaviour* main;
        PostProcessingBehaviour* selected;
    };
    const std::vector<Row> rows = {
        {"start: nothing", [] {}, nullptr, nullptr, nullptr},
        {"a camera without the component", [&] { A::SetMainCamera(bare); }, bare, nullptr, nullptr},
        {"the main camera", [&] { A::SetMainCamera(camera); }, camera, post, post},
        {"SetCameraForBehaviour(none) keeps the cached main", [] { A::SetCameraForBehaviour(nullptr); },
         camera, post, nullptr},
        {"SetMainPostBehaviour selects it again", [] { A::SetMainPostBehaviour(); }, camera, post, post},
        {"SetCameraForBehaviour(bare)", [&] { A::SetCameraForBehaviour(bare); }, camera, post, nullptr},
        {"SetPostBehaviour", [&] { A::SetPostBehaviour(post); }, camera, post, post},
        {"ClearCacheBehaviour", [] { A::ClearCacheBehaviour(); }, nullptr, nullptr, nullptr},
        {"a main camera set alone is looked up again",
         [&] {
             A::mainCamera = camera;
             A::SetMainPostBehaviour();
         },
         camera, post, post},
        {"Dispose", [] { A::Dispose(); }, nullptr, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.op();
        EXPECT_EQ(A::mainCamera.Get(), r.mainCamera);
        EXPECT_EQ(A::mainPostProcessingBehaviour.Get(), r.main);
        EXPECT_EQ(A::postProcessingBehaviour(), r.selected);
    }

    // Nothing selected: no switch and no setter touches the component.
    A::ShowBloomEffect(true);
    A::SetBloomEffect(5, 1, 1, 1, 1);
    A::SetPostBehaviourEnable(false, false);
    A::DisableAllEffect();
    EXPECT_FALSE(post->m_BloomSettings.enabled);
    EXPECT_FLOAT_EQ(post->m_BloomSettings.intensity, 1);
    EXPECT_TRUE(post->bEnable);
    EXPECT_TRUE(post->enabled());

    // A destroyed component reads as none and every call is a no-op.
    A::SetMainCamera(camera);
    vessa::Object::DestroyImmediate(post);
    EXPECT_EQ(A::postProcessingBehaviour(), nullptr);
    EXPECT_EQ(A::mainPostProcessingBehaviour.Get(), nullptr);
    A::ShowBloomEffect(true);
    A::SetGrayScreenEffect(false);
    post = go->AddComponent<PostProcessingBehaviour>();
}

// Guards against SetPostBehaviourEnable ignoring `checkShow` (enabling with no effect active), the
// direct form not enabling, and `bEnable` false not blocking later Shows.
TEST_F(PostProcessingAgentTest, SetPostBehaviourEnableForms) {
    using A = PostProcessingAgent;
    A::SetMainCamera(camera);
    post->set_enabled(false);

    A::SetPostBehaviourEnable(true, true);
    EXPECT_FALSE(post->enabled()) << "(true, true) with no active effect stays off";

    A::SetPostBehaviourEnable(true, false);
    EXPECT_TRUE(post->enabled()) << "(true, false) enables directly";
    Frame();
    EXPECT_FALSE(post->enabled()) << "autoDisable after a frame that drew nothing";

    A::ShowSharpenEffect(true);
    A::SetPostBehaviourEnable(true, true);
    EXPECT_TRUE(post->enabled()) << "(true, true) with an active effect";

    A::SetPostBehaviourEnable(false, true);
    EXPECT_FALSE(post->enabled());
    A::ShowBloomEffect(true);
    EXPECT_FALSE(post->enabled()) << "bEnable false blocks later Shows";
    EXPECT_TRUE(post->m_BloomSettings.enabled) << "the choice is kept for later";

    A::SetPostBehaviourEnable(true, false);
    A::SetPostBehaviourEnable(false, false);
    EXPECT_FALSE(post->enabled()) << "(false, false) disables directly";
    A::SetPostBehaviourEnable(true, false);
    EXPECT_TRUE(post->enabled());
    Frame();
    EXPECT_EQ(Keywords(Uber()), (std::vector<std::string>{"BLOOM", "SHARPEN"}));
}

// Guards against DisableAllEffect switching the vignette or the advanced bloom (the component must
// stay on for them) or leaving DepthCopyMode on.
TEST_F(PostProcessingAgentTest, DisableAllEffectLeavesVignetteAndAdvancedBloom) {
    using A = PostProcessingAgent;
    A::SetMainCamera(camera);
    post->needDepthTexture = true;
    A::ShowScreenVignetteEffect(true);
    A::ShowBloomEffect(true);
    A::ShowFXAAEffect(true);
    Show(post->m_advanceBloomSettings, &PostProcessingBehaviour::ShowAdvanceBloomEffect);
    A::ShowDepthTexture(true);
    EXPECT_TRUE(post->DepthTextureEnabled());

    A::DisableAllEffect();
    EXPECT_TRUE(post->enabled());
    EXPECT_TRUE(post->screenVignetteEffect->Active());
    EXPECT_TRUE(post->advancebloomEffect->Active());
    EXPECT_FALSE(post->bloomEffect->Active());
    EXPECT_FALSE(post->fxaaEffect->Active());
    EXPECT_FALSE(post->m_BloomSettings.enabled);
    EXPECT_FALSE(post->DepthTextureEnabled());

    A::ShowScreenVignetteEffect(false);
    post->m_advanceBloomSettings.enabled = false;
    post->ShowAdvanceBloomEffect(false);
    A::ShowSharpenEffect(true);
    A::DisableAllEffect();
    EXPECT_FALSE(post->enabled()) << "nothing left on";
}

// Guards against a setter switching an effect, a setter's value not reaching an active effect by the
// next frame, and the argument-to-field mapping where the names differ.
TEST_F(PostProcessingAgentTest, SettersWriteFieldsNeverSwitch) {
    using A = PostProcessingAgent;
    A::SetMainCamera(camera);
    A::SetBloomEffect(2, 1.7f, 0.75f, 0.1f, 0.45f);
    EXPECT_FALSE(post->m_BloomSettings.enabled);
    EXPECT_FALSE(post->bloomEffect->Active());
    EXPECT_FLOAT_EQ(post->m_BloomSettings.intensity, 2);

    A::ShowBloomEffect(true);
    A::SetBloomEffectSimple(3);
    Frame();
    EXPECT_FLOAT_EQ(postfxtest::VectorOf(Uber(), "_Bloom_Settings").y, 3);

    A::SetDistortEffect(1, 2, 3, 4, 5);
    const auto& d = post->m_DistortSettings;
    EXPECT_EQ((std::vector<float>{d.ScrollSpeedX, d.ScrollSpeedY, d.StrengthX, d.StrengthY}),
              (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(d.distortDownSample, 5);

    A::SetGlobalFogEffect(2, 0.5f, 1, 9, 0.2f, 0.3f, 0.7f, 33, {1, 0, 0, 1});
    const auto& f = post->m_FogSettings;
    EXPECT_EQ(f.fogMode, GlobaFogMode::Linear);
    EXPECT_FLOAT_EQ(f.height, 33);
    EXPECT_FLOAT_EQ(f.fogEnd, 9);
    EXPECT_EQ(f.fogColor, vessa::Color(1, 0, 0, 1));

    A::SetScreenWaterEffect(false, 3, 7, 8);
    EXPECT_EQ(post->m_ScreenWaterSettings.pingPong, false);
    EXPECT_FLOAT_EQ(post->m_ScreenWaterSettings.Strength, 8);
    A::SetGrayScreenEffect(false);
    EXPECT_FALSE(post->m_grayScreenSettings.uberGray);
    EXPECT_FALSE(post->m_grayScreenSettings.enabled);
}

// Guards against an unchecked fog mode passing silently: stored unchanged with one warning per call,
// and the fog then switched off instead of drawing pass 9.
TEST_F(PostProcessingAgentTest, FogModeOutOfRangeWarnsAndSwitchesOff) {
    using A = PostProcessingAgent;
    A::SetMainCamera(camera);
    bindingtest::LogCapture logs;
    A::SetGlobalFogEffect(9, 0.1f, 0, 4, 0, 0, 1, 50, {1, 1, 1, 1});
    A::SetGlobalFogEffect(9, 0.1f, 0, 4, 0, 0, 1, 50, {1, 1, 1, 1});
    A::SetGlobalFogEffect(3, 0.1f, 0, 4, 0, 0, 1, 50, {1, 1, 1, 1});
    int warnings = 0;
    for (const auto& l : logs.lines)
        if (l.type == vessa::LogType::Warning && l.text.find("fogMode 9") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 2);
    A::SetGlobalFogEffect(9, 0.1f, 0, 4, 0, 0, 1, 50, {1, 1, 1, 1});
    EXPECT_EQ(static_cast<int>(post->m_FogSettings.fogMode), 9) << "stored unchanged";
    A::ShowGlobalFogEffect(true);
    Frame();
    EXPECT_TRUE(Draws("Hidden/GlobalFog").empty());
    EXPECT_FALSE(post->m_FogSettings.enabled);
}

}  // namespace
