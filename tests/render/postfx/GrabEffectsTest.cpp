// The screen grab and single-material camera effects: per-camera grab buffers in exclude and include
// mode with their names, counter (wrapping to 1 after its maximum) and the release appended last;
// buffers dropped and disposed by the camera-set operations and by a step or mode change; the own
// camera's grab buffer moved by a new step; ImageEffect always created disabled; UIBloom's passes at
// reduced size with at most two temporaries, and its degenerate settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/RenderErrors.h"
#include "engine/assets/RenderLedger.h"
#include "render/postfx/CameraGrabScreen.h"
#include "render/postfx/GrabScreenBuffer.h"
#include "render/postfx/ImageEffect.h"
#include "render/postfx/ShaderManager.h"
#include "render/postfx/UIBloom.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using Game::Vek::CameraGrabScreen;
using Game::Vek::GrabScreenBuffer;
using vessa::CameraEvent;

class GrabEffectsTest : public vessa::test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        main = MakeCamera("Main");
        second = MakeCamera("Second", false);
        second->set_depth(1);
        second->set_rect(vessa::Rect(0, 0, 0.5f, 0.5f));
        GrabScreenBuffer::buffCount = 0;
    }
    void TearDown() override {
        EXPECT_TRUE(vessa::RenderErrors::empty()) << vessa::RenderErrors::Text();
        vessa::RenderErrors::Clear();
        ShaderManager::Instance().ClearAll();
        GrabScreenBuffer::buffCount = 0;
        RenderFixture::TearDown();
    }
    void Frame() { player->Step(1.0f / 60); }
    // The latest frame's command lines: "camera | buffer | command".
    static std::vector<std::string> BufferLog() {
        std::vector<std::string> out;
        for (const auto& e : vessa::DrawLog::entries())
            if (!e.commandBuffer.empty())
                out.push_back(e.camera + " | " + e.commandBuffer + " | " + vessa::DrawLog::KindName(e.kind) +
                              " " + e.what);
        return out;
    }
    static std::vector<std::string> GrabLines(const std::string& camera, const std::string& n,
                                              const std::string& size) {
        std::string b = camera + " | Grab Screen Buffer " + camera + " " + n + " | ";
        return {b + "Command GetTemporaryRT _GrabScreenTex_" + n + " " + size, b + "Copy",
                b + "Command SetGlobalTexture _GrabScreenTex = _GrabScreenTex_" + n,
                b + "Command ReleaseTemporaryRT _GrabScreenTex_" + n};
    }
    static void ExpectLog(const std::vector<std::string>& want) {
        std::vector<std::string> got = BufferLog();
        ASSERT_EQ(got.size(), want.size()) << vessa::DrawLog::Text();
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(got[i].rfind(want[i], 0), 0u) << got[i] << " / " << want[i];
    }
    static std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    vessa::Camera* main = nullptr;
    vessa::Camera* second = nullptr;
};

// Guards against a camera grabbed in the wrong mode, wrong names or sizes, a counter that does not
// wrap, buffers kept (or not disposed) after the set operations, and a step change leaving buffers.
TEST_F(GrabEffectsTest, GrabScreenBufferPerCamera) {
    using RK = vessa::RenderResourceKind;
    int buffers = vessa::RenderLedger::Count(RK::CommandBuffer);
    auto* grab = vessa::GameObject::Create("Grabber")->AddComponent<GrabScreenBuffer>();
    EXPECT_EQ(grab->grabMode(), 1) << "exclude mode by default";
    EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("GRAB_SCREEN_TEX"));
    Frame();  // buffers are made after each camera's first render
    EXPECT_EQ(grab->bufferCount(), 2);
    Frame();
    ExpectLog(Concat(GrabLines("Main", "1", "1280x720"), GrabLines("Second", "2", "640x360")));
    for (const auto& r : vessa::Camera::renderLog()) ASSERT_EQ(r.commandBuffers.size(), 1u) << r.name;

    // A camera created later is grabbed too; adding it to the exclude set drops (and disposes) its buffer.
    vessa::Camera* late = MakeCamera("Late", false);
    late->set_depth(2);
    Frame();
    ASSERT_TRUE(grab->bufferOf(late));
    vessa::CommandBuffer* lateBuffer = grab->bufferOf(late);
    grab->AddDisGrabCamera(late);
    EXPECT_FALSE(grab->bufferOf(late));
    EXPECT_TRUE(lateBuffer->isDisposed());
    EXPECT_EQ(late->commandBufferCount(), 0);

    // Include mode: only the listed cameras; the counter near its maximum wraps to 1.
    grab->set_grabMode(0);
    EXPECT_EQ(grab->bufferCount(), 0);
    grab->AddGrabCamera(second);
    grab->AddGrabCamera(late);
    GrabScreenBuffer::buffCount = GrabScreenBuffer::maxCount - 1;
    Frame();
    Frame();
    ExpectLog(Concat(GrabLines("Second", "4294967195", "640x360"), GrabLines("Late", "1", "1280x720")));
    vessa::CommandBuffer* secondBuffer = grab->bufferOf(second);
    grab->RemoveGrabCamera(second);
    EXPECT_TRUE(secondBuffer->isDisposed());
    EXPECT_EQ(second->commandBufferCount(), 0);

    // A new step clears every buffer; the next render builds them at the new step.
    grab->set_grabStep(CameraEvent::BeforeImageEffects);
    EXPECT_EQ(late->commandBufferCount(), 0);
    Frame();
    EXPECT_EQ(late->GetCommandBuffers(CameraEvent::BeforeImageEffects).size(), 1u);
    vessa::Object::DestroyImmediate(late->gameObject());
    Frame();
    EXPECT_EQ(grab->bufferCount(), 0) << "the destroyed camera is dropped";

    grab->set_enabled(false);
    EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("GRAB_SCREEN_TEX"));
    Frame();
    EXPECT_EQ(vessa::RenderLedger::Count(RK::CommandBuffer), buffers);
}

// Guards against the own-camera grab built before the first render, the release not appended last,
// an equal step rebuilding the buffer, and a new step leaving the buffer at the old event.
TEST_F(GrabEffectsTest, CameraGrabScreenOnItsCamera) {
    CameraGrabScreen::GrabTexName = "_MyGrab";
    auto* grab = main->gameObject()->AddComponent<CameraGrabScreen>();
    CameraGrabScreen::GrabTexName = "_GrabScreenTex";
    EXPECT_EQ(grab->grabTexName, "_MyGrab") << "copied when created";
    EXPECT_FALSE(grab->buffer());
    Frame();
    vessa::CommandBuffer* cb = grab->buffer();
    ASSERT_TRUE(cb);
    EXPECT_EQ(cb->name(), "Grab screen and blur");
    ASSERT_EQ(cb->commands().size(), 4u);
    EXPECT_EQ(cb->commands().back().op, vessa::CommandBuffer::Op::ReleaseTemporaryRT);
    EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("GRAB_SCREEN_TEX"));
    Frame();
    std::string b = "Main | Grab screen and blur | ";
    ExpectLog({b + "Command GetTemporaryRT _ScreenCopyTexture 1280x720", b + "Copy",
               b + "Command SetGlobalTexture _MyGrab = _ScreenCopyTexture",
               b + "Command ReleaseTemporaryRT _ScreenCopyTexture"});
    EXPECT_EQ(second->commandBufferCount(), 0) << "only its own camera";

    grab->set_grabStep(CameraEvent::AfterForwardOpaque);
    EXPECT_EQ(grab->buffer(), cb) << "the same step changes nothing";
    grab->set_grabStep(CameraEvent::AfterSkybox);
    EXPECT_TRUE(cb->isDisposed());
    ASSERT_TRUE(grab->buffer());
    EXPECT_EQ(main->GetCommandBuffers(CameraEvent::AfterSkybox).size(), 1u);
    EXPECT_EQ(main->GetCommandBuffers(CameraEvent::AfterForwardOpaque).size(), 0u);
    grab->set_enabled(false);
    EXPECT_FALSE(grab->buffer());
    EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("GRAB_SCREEN_TEX"));
    EXPECT_EQ(main->commandBufferCount(), 0);
}

// Guards against CreateImageEffect leaving the effect drawing, EnableEffect enabling without a
// material, and Instance keeping a destroyed component.
TEST_F(GrabEffectsTest, ImageEffectAlwaysCreatedDisabled) {
    vessa::Shader* s = MakeShader("Test/Tint", 2, {"_MainTex"});
    ShaderManager::Instance().AddShader("Test/Tint", s);
    auto* fx = main->gameObject()->AddComponent<Game::Vek::ImageEffect>();
    EXPECT_FALSE(fx->enabled()) << "disabled when created";
    fx->EnableEffect(true);
    EXPECT_FALSE(fx->enabled()) << "no material yet";
    fx->CreateImageEffect("Test/Tint");
    ASSERT_TRUE(fx->effectMaterial());
    fx->EnableEffect(true);
    EXPECT_TRUE(fx->enabled());
    Frame();
    bool drawn = false;
    for (const auto& e : vessa::DrawLog::entries()) drawn |= e.what == "Test/Tint" && e.pass == -1;
    EXPECT_TRUE(drawn) << vessa::DrawLog::Text();
    fx->CreateImageEffect(s);
    EXPECT_FALSE(fx->enabled()) << "disabled again, although it was drawing";
    fx->CreateImageEffect("Test/Unknown");
    EXPECT_FALSE(fx->effectMaterial());
    fx->SetForInstance();
    EXPECT_EQ(Game::Vek::ImageEffect::Instance(), fx);
    vessa::Object::DestroyImmediate(fx);
    EXPECT_EQ(Game::Vek::ImageEffect::Instance(), nullptr);
}

// Guards against a division by zero for downSample 0, extra passes with no iterations, more than two
// temporaries at a time, and a missing shader drawing anything but a copy.
TEST_F(GrabEffectsTest, UIBloomPassesAndSizes) {
    vessa::Shader* s = MakeShader("Custom/UI/zt_ui_bloom", 4, {"_MainTex", "_Bloom"},
                                  {"_AddPower", "_LuminanceThreshold", "_BlurSize"});
    auto* src = vessa::Object::New<vessa::RenderTexture>(400, 200, 0);
    src->set_content(vessa::RenderContent::Texture("ui"));
    auto* dst = vessa::Object::New<vessa::RenderTexture>(400, 200, 0);
    auto* bloom = main->gameObject()->AddComponent<Game::Vek::UIBloom>();
    struct Row {
        int iterations, downSample;
        std::vector<std::string> passes;
    };
    const std::vector<Row> rows = {
        {3,
         4,
         {"0 100x50", "1 100x50", "2 100x50", "1 100x50", "2 100x50", "1 100x50", "2 100x50", "3 400x200"}},
        {0, 0, {"0 400x200", "3 400x200"}},
        {1, -3, {"0 400x200", "1 400x200", "2 400x200", "3 400x200"}},
    };
    for (const Row& row : rows) {
        ShaderManager::Instance().AddShader("Custom/UI/zt_ui_bloom", s);
        bloom->iterations = row.iterations;
        bloom->downSample = row.downSample;
        int pooled = vessa::RenderTexture::temporaryCount();
        vessa::DrawLog::Clear();
        bloom->OnRenderImage(src, dst);
        std::vector<std::string> got;
        for (const auto& e : vessa::DrawLog::entries()) {
            auto* d = static_cast<vessa::RenderTexture*>(vessa::Object::FindByInstanceID(e.destinationId));
            got.push_back(std::to_string(e.pass) + " " +
                          (d ? std::to_string(d->width()) + "x" + std::to_string(d->height()) : "?"));
        }
        EXPECT_EQ(got, row.passes) << row.iterations << "/" << row.downSample;
        EXPECT_LE(vessa::RenderTexture::temporaryCount() - pooled, 2);
        EXPECT_EQ(vessa::RenderTexture::temporaryInUseCount(), 0);
        EXPECT_EQ(bloom->material()->GetFloat("_AddPower"), 1.1f);
    }
    EXPECT_EQ(vessa::ContentText(dst->content()).rfind("zt_ui_bloom:3", 0), 0u)
        << vessa::ContentText(dst->content());

    vessa::Object::DestroyImmediate(bloom);
    ShaderManager::Instance().ClearAll();
    vessa::Object::DestroyImmediate(s);  // neither the registry nor the engine knows the shader now
    auto* bare = main->gameObject()->AddComponent<Game::Vek::UIBloom>();
    bare->OnRenderImage(src, dst);
    EXPECT_EQ(vessa::ContentText(dst->content()), "Copy(Texture(ui))");
    vessa::GraphicsDevice::set_supportsImageEffects(false);
    Frame();
    EXPECT_FALSE(bare->enabled()) << "disabled at start without image effects";
}

}  // namespace
