// The post-processing frame with test-double effects (each returns a set result and records its
// call): which effects run in which order, what the destination holds, what the draw log lists, and
// that the pool is empty after every frame; enable and disable re-applying the records; an effect
// switched off after failing; DepthCopyMode set-up and teardown; the shared depth-state rule.
#include "render/postfx/PostProcessingBehaviour.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/RenderErrors.h"
#include "engine/assets/RenderLedger.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderContent.h"
#include "render/postfx/RefractionDepthFlag.h"
#include "render/postfx/ShaderManager.h"

namespace {

using vessa::Object;
using vessa::RenderTexture;
using K = PostEffectKind;

const char* KindName(K k) {
    switch (k) {
#define VESSA_TEST_NAME(kind, ...) \
    case K::kind:                  \
        return #kind;
        VESSA_POSTFX_EFFECTS(VESSA_TEST_NAME)
#undef VESSA_TEST_NAME
    }
    return "?";
}

bool Combines(K k) {
    return k != K::Blur && k != K::ScreenWater && k != K::ScreenWaterDrop && k != K::Drunk && k != K::FXAA &&
           k != K::GlobalFog && k != K::SourceAlpha && k != K::GrayScreen;
}

struct Calls {
    std::vector<std::string> names;
    RenderTexture* origin = nullptr;
    std::set<K> failing;
};

// A stand-in effect: a combining one enables its kind's name as a keyword of the shared material; a
// drawing one draws its source into the destination with a shader named after its kind.
template <class S>
class Double : public PostEffect<S> {
public:
    Double(K kind, Calls* calls) : kind_(kind), calls_(calls) {}
    bool OnRenderImage(RenderTexture* source, RenderTexture* destination, vessa::Material* uber) override {
        calls_->names.push_back(KindName(kind_));
        if (calls_->failing.count(kind_)) return false;
        if (Combines(kind_) || CombiningGray()) {
            uber->EnableKeyword(KindName(kind_));
        } else {
            Draw(source, destination);
        }
        return true;
    }
    bool OnRenderImage2(RenderTexture* source, RenderTexture* destination, RenderTexture* origin,
                        vessa::Material*) override {
        calls_->names.push_back(KindName(kind_));
        calls_->origin = origin;
        if (calls_->failing.count(kind_)) return false;
        Draw(source, destination);
        return true;
    }

private:
    bool CombiningGray() const {
        if constexpr (std::is_same_v<S, GrayScreenSettings>)
            return this->settings.uberGray;
        else
            return false;
    }
    void Draw(RenderTexture* source, RenderTexture* destination) {
        this->shaderName = std::string("Test/") + KindName(kind_);
        vessa::Graphics::Blit(source, destination, this->_Material());
    }
    K kind_;
    Calls* calls_;
};

class PostProcessingFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        vessa::DrawLog::set_level(vessa::RecordLevel::Full);
        uber = MakeShader("Hidden/Uber", 1);
        for (int i = 0; i < 19; ++i) MakeShader(std::string("Test/") + KindName(static_cast<K>(i)), 1);
        PostProcessingBehaviour::effectMaker() = [this](K kind) -> std::unique_ptr<PostEffectBase> {
            switch (kind) {
#define VESSA_TEST_MAKE(kind, effect, S, ...) \
    case K::kind:                             \
        return std::make_unique<Double<S>>(K::kind, &calls);
                VESSA_POSTFX_EFFECTS(VESSA_TEST_MAKE)
#undef VESSA_TEST_MAKE
            }
            return nullptr;
        };
        go = vessa::GameObject::Create("Main");
        camera = go->AddComponent<vessa::Camera>();
        post = go->AddComponent<PostProcessingBehaviour>();
        source = Object::New<RenderTexture>(64, 32, 0);
        source->set_content(vessa::RenderContent::Texture("src"));
        destination = Object::New<RenderTexture>(64, 32, 0);
    }
    void TearDown() override {
        EXPECT_TRUE(vessa::RenderErrors::empty()) << vessa::RenderErrors::Text();
        vessa::RenderErrors::Clear();
        PostProcessingBehaviour::effectMaker() = nullptr;
        ShaderManager::Instance().ClearAll();
        RefractionDepthFlag::set_cameraDepth(false);
    }
    vessa::Shader* MakeShader(const std::string& name, int passes) {
        auto* s = Object::New<vessa::Shader>();
        s->set_name(name);
        s->passes.resize(passes);
        ShaderManager::Instance().AddShader(name, s);
        return s;
    }
    // Activates the effect as a script would: the record says enabled, then Show.
    void Activate(K kind) {
        switch (kind) {
#define VESSA_TEST_ON(kind, effect, S, record, prop, show) \
    case K::kind: {                                        \
        S r = post->prop();                                \
        r.enabled = true;                                  \
        post->set_##prop(r);                               \
        post->show(true);                                  \
        break;                                             \
    }
            VESSA_POSTFX_EFFECTS(VESSA_TEST_ON)
#undef VESSA_TEST_ON
        }
    }
    // One frame through the component's image hook; the draw log lines of it.
    std::vector<std::string> Frame() {
        vessa::DrawLog::Clear();
        calls.names.clear();
        post->OnRenderImage(source, destination);
        std::vector<std::string> log;
        for (const auto& e : vessa::DrawLog::entries())
            log.push_back(std::string(vessa::DrawLog::KindName(e.kind)) + " " + e.what);
        return log;
    }

    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    Calls calls;
    vessa::Shader* uber = nullptr;
    vessa::GameObject* go = nullptr;
    vessa::Camera* camera = nullptr;
    PostProcessingBehaviour* post = nullptr;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};

// Guards against a wrong frame order: effects called out of order or not at all, a drawing effect
// not replaced by the combining pass, the late effects reading the wrong image, a pool target left
// out after the frame, and the self-disable after a frame that drew nothing.
TEST_F(PostProcessingFrameTest, FrameOrderTable) {
    struct Row {
        const char* what;
        std::vector<K> active;
        std::set<K> failing;
        bool autoDisable;
        std::string content;              // the destination after the frame
        std::vector<std::string> called;  // effects, in call order
        std::vector<std::string> log;     // draw-log lines ("kind what")
        bool enabledAfter;
    };
    const std::vector<Row> rows = {
        {"no effect, autoDisable: a copy and the component disables itself",
         {},
         {},
         true,
         "Copy(Texture(src))",
         {},
         {"Copy "},
         false},
        {"no effect without autoDisable: copies and stays on",
         {},
         {},
         false,
         "Copy(Texture(src))",
         {},
         {"Copy "},
         true},
        {"drunk and anti-aliasing: only drunk runs",
         {K::Drunk, K::FXAA},
         {},
         true,
         "Drunk(Texture(src))",
         {"Drunk"},
         {"Blit Test/Drunk"},
         true},
        {"blur with a combining effect: the combining pass replaces the blur",
         {K::Blur, K::Bloom},
         {},
         true,
         "Uber[Bloom](Texture(src))",
         {"Blur", "Bloom"},
         {"Blit Test/Blur", "Blit Hidden/Uber"},
         true},
        {"fog with a combining effect: fog from the image before the combining pass",
         {K::GlobalFog, K::Bloom},
         {},
         true,
         "GlobalFog(Texture(src))",
         {"Bloom", "GlobalFog"},
         {"Blit Hidden/Uber", "Blit Test/GlobalFog"},
         true},
        {"fog with drunk: fog from the combining pass's target",
         {K::GlobalFog, K::Bloom, K::Drunk},
         {},
         true,
         "GlobalFog(Uber:0[Bloom](Texture(src)))",
         {"Bloom", "Drunk", "GlobalFog"},
         {"Blit Hidden/Uber", "Blit Test/Drunk", "Blit Test/GlobalFog"},
         true},
        {"source alpha: the effects read a copy",
         {K::SourceAlpha, K::Sharpen},
         {},
         true,
         "SourceAlpha(Copy(Texture(src)))",
         {"Sharpen", "SourceAlpha"},
         {"Copy ", "Blit Hidden/Uber", "Blit Test/SourceAlpha"},
         true},
        {"screen water failing: the combining pass is drawn without keywords",
         {K::ScreenWater},
         {K::ScreenWater},
         true,
         "Uber(Texture(src))",
         {"ScreenWater"},
         {"Blit Hidden/Uber"},
         true},
        {"water drops failing next to a combining effect",
         {K::ScreenWaterDrop, K::Sharpen},
         {K::ScreenWaterDrop},
         true,
         "Uber[Sharpen](Texture(src))",
         {"ScreenWaterDrop", "Sharpen"},
         {"Blit Hidden/Uber"},
         true},
        {"every active effect fails: the final copy, then disabled",
         {K::Blur, K::Bloom},
         {K::Blur, K::Bloom},
         true,
         "Copy(Texture(src))",
         {"Blur", "Bloom"},
         {"Copy "},
         false},
        {"drunk failing after the combining pass went to a pool target: that target is drawn",
         {K::Bloom, K::Drunk},
         {K::Drunk},
         true,
         "Copy(Uber:0[Bloom](Texture(src)))",
         {"Bloom", "Drunk"},
         {"Blit Hidden/Uber", "Copy "},
         true},
        {"grey screen on its own draws last, from the late source",
         {K::GrayScreen, K::Sharpen},
         {},
         true,
         "GrayScreen(Texture(src))",
         {"Sharpen", "GrayScreen"},
         {"Blit Hidden/Uber", "Blit Test/GrayScreen"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        post->set_enabled(true);
        post->autoDisable = row.autoDisable;
        calls.failing = row.failing;
        for (K k : row.active) Activate(k);
        if (row.what == rows.back().what) {
            auto r = post->grayScreenSettings();
            r.uberGray = false;
            post->set_grayScreenSettings(r);
        }
        if (row.active.empty()) post->set_enabled(true);  // CheckOneShow turned it off
        ASSERT_TRUE(post->enabled());
        std::vector<std::string> log = Frame();
        EXPECT_EQ(vessa::ContentText(destination->content()), row.content);
        EXPECT_EQ(calls.names, row.called);
        EXPECT_EQ(log, row.log);
        EXPECT_EQ(post->pool() ? post->pool()->outstanding() : 0, 0);
        EXPECT_EQ(RenderTexture::temporaryInUseCount(), 0);
        EXPECT_EQ(post->enabled(), row.enabledAfter);
        post->set_enabled(false);
        // A fresh start for the next row: every record off.
#define VESSA_TEST_RESET(kind, effect, S, record, prop, show) post->record = S::defaultSettings();
        VESSA_POSTFX_EFFECTS(VESSA_TEST_RESET)
#undef VESSA_TEST_RESET
    }
}

// Guards against a missing combining shader disabling the component or running the drawing effects.
TEST_F(PostProcessingFrameTest, MissingUberIsAPlainCopy) {
    ShaderManager::Instance().RemoveShader("Hidden/Uber");
    vessa::Object::DestroyImmediate(uber);
    Activate(K::Blur);
    ASSERT_TRUE(post->enabled());
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Copy "}));
    EXPECT_TRUE(calls.names.empty()) << "no effect runs, not even the drawing ones";
    EXPECT_TRUE(post->enabled());
    EXPECT_TRUE(post->blurEffect->Active());
}

// Guards against a failed effect coming back at the next enable, and against the records not being
// re-applied at enable (a Show on a disabled component is undone).
TEST_F(PostProcessingFrameTest, RecordsReappliedAtEnable) {
    Activate(K::Bloom);
    calls.failing = {K::Bloom};
    Frame();
    EXPECT_FALSE(post->bloomSettings().enabled) << "switched off: the record says so";
    EXPECT_FALSE(post->enabled()) << "nothing drew: the final copy disabled the component";
    EXPECT_FALSE(post->bloomEffect) << "disabling drops the effects";
    post->set_enabled(true);
    ASSERT_TRUE(post->bloomEffect);
    EXPECT_FALSE(post->bloomEffect->Active()) << "stays off at the next enable";
    EXPECT_FALSE(post->bloomEffect->settings.enabled) << "the effect got the record";

    post->set_enabled(false);
    post->ShowGodRayEffect(true);  // record says disabled: enabling re-applies it
    EXPECT_TRUE(post->enabled());
    EXPECT_FALSE(post->godRayEffect->Active());
    post->ShowScreenColorAdjustEffect(true);  // writes its record: survives a re-enable
    post->set_enabled(false);
    post->set_enabled(true);
    EXPECT_TRUE(post->screenColorAdjustEffect->Active());
    EXPECT_EQ(PostProcessingBehaviour::Instance(), post);
}

// Guards against DepthCopyMode leaking its targets, command buffer or keyword, against a request on
// a disabled component redirecting the camera before the component can show the image, and against
// a post-processing teardown clearing what the water's refraction still uses.
TEST_F(PostProcessingFrameTest, DepthCopyModeAndTheSharedDepthState) {
    post->needDepthTexture = true;
    Activate(K::Sharpen);
    using RK = vessa::RenderResourceKind;
    int targetsBefore = vessa::RenderLedger::Count(RK::Target);
    int buffersBefore = vessa::RenderLedger::Count(RK::CommandBuffer);
    post->set_DepthTextureEnabled(true);
    ASSERT_TRUE(post->colorBuffer());
    EXPECT_EQ(post->colorBuffer()->name(), "Main Color Buffer");
    EXPECT_EQ(post->depthTexture()->name(), "Opaque Depth Texture");
    EXPECT_EQ(post->depthTextureBuffer()->name(), "Depth Texture Copy");
    EXPECT_TRUE(camera->hasTargetBuffers());
    EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("_CameraDepth_ON"));
    Frame();
    EXPECT_EQ(vessa::ContentText(destination->content()).find("Uber[Sharpen]"), 0u)
        << "the frame reads the own colour target";

    post->set_DepthTextureEnabled(false);
    EXPECT_FALSE(post->colorBuffer());
    EXPECT_FALSE(camera->hasTargetBuffers());
    EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("_CameraDepth_ON"));
    player.Step(1.0f / 60);  // disposed buffers and destroyed targets go at the end of the frame
    EXPECT_EQ(vessa::RenderLedger::Count(RK::Target), targetsBefore);
    EXPECT_EQ(vessa::RenderLedger::Count(RK::CommandBuffer), buffersBefore);

    post->set_enabled(false);
    post->set_DepthTextureEnabled(true);
    EXPECT_TRUE(post->DepthTextureEnabled());
    EXPECT_FALSE(post->colorBuffer()) << "set up at the next enable, not now";
    EXPECT_FALSE(camera->hasTargetBuffers());
    post->set_enabled(true);
    EXPECT_TRUE(post->colorBuffer());

    // The water's flag: a teardown leaves the mode and the keyword to it.
    RefractionDepthFlag::set_cameraDepth(true);
    camera->set_depthTextureMode(vessa::DepthTextureMode_Depth);
    post->set_enabled(false);
    EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("_CameraDepth_ON"));
    EXPECT_EQ(camera->depthTextureMode(), vessa::DepthTextureMode_Depth);
    EXPECT_FALSE(post->colorBuffer());
    RefractionDepthFlag::set_cameraDepth(false);
    post->set_enabled(true);
    post->set_enabled(false);
    EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("_CameraDepth_ON"));
    EXPECT_EQ(camera->depthTextureMode(), vessa::DepthTextureMode_None);

    post->needDepthTexture = false;
    post->set_DepthTextureEnabled(false);
    post->set_DepthTextureEnabled(true);
    EXPECT_FALSE(post->DepthTextureEnabled()) << "dropped while depth copies are not allowed";
}

}  // namespace

namespace {

// Guards against the pre-cull step fighting the water or DepthCopyMode over the depth-texture mode.
TEST_F(PostProcessingFrameTest, PreCullDepthMode) {
    Activate(K::DepthOfField);
    post->OnPreCull();
    EXPECT_EQ(camera->depthTextureMode(), vessa::DepthTextureMode_Depth);
    auto r = post->depthOfFiledSettings();
    r.enabled = false;
    post->set_depthOfFiledSettings(r);
    post->ShowDepthOfFiledEffect(false);
    post->set_enabled(true);  // CheckOneShow turned it off
    ASSERT_FALSE(post->depthOfFiledEffect->Active());
    RefractionDepthFlag::set_cameraDepth(true);
    camera->set_depthTextureMode(vessa::DepthTextureMode_Depth);  // as the water does
    post->OnPreCull();
    EXPECT_EQ(camera->depthTextureMode(), vessa::DepthTextureMode_Depth) << "the water keeps its depth";
    RefractionDepthFlag::set_cameraDepth(false);
    post->OnPreCull();
    EXPECT_EQ(camera->depthTextureMode(), vessa::DepthTextureMode_None);
}

// Guards against the component not being driven by the camera: a real frame of the Player runs the
// image hook, which draws the combining pass and leaves no temporary out.
TEST_F(PostProcessingFrameTest, RealCameraFrame) {
    Activate(K::Bloom);
    player.Step(1.0f / 60);
    bool uberDrawn = false;
    for (const auto& e : vessa::DrawLog::entries()) uberDrawn |= e.what == "Hidden/Uber";
    EXPECT_TRUE(uberDrawn) << vessa::DrawLog::Text();
    EXPECT_EQ(calls.names, (std::vector<std::string>{"Bloom"}));
    EXPECT_TRUE(RenderTexture::outstandingTemporaries().empty());
}

}  // namespace
