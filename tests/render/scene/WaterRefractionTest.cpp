// The water refraction (CommandBufferRefraction): the main camera's screen copy at the size
// `ScreenSize` asks for (0 taken as the default), its buffer disposed on clean-up; the depth switches
// and the depth state shared with the real post-processing component, from both sides; the ripple
// camera switched with its component.
#include "render/scene/CommandBufferRefraction.h"

#include <gtest/gtest.h>

#include "engine/assets/RenderLedger.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/postfx/RefractionDepthFlag.h"
#include "render/postfx/ShaderManager.h"
#include "render/scene/DynamicRippleRenderer.h"
#include "tests/render/scene/ReflectionFixture.h"

namespace {

using vessa::Vector3;

class WaterRefractionTest : public scenetest::ReflectionFixture {
protected:
    void SetUp() override {
        ReflectionFixture::SetUp();
        main = LookingCamera("Main", {0, 5, -10}, {0, 0, 0});
        other = LookingCamera("Other", {0, 5, -10}, {0, 0, 0}, false);
        other->set_depth(1);
        waterGo = Sphere("Water", {0, 0, 0}, Mat("Test/Water", {"_GrabBlurTexture"}), 4)->gameObject();
    }
    void TearDown() override {
        RefractionDepthFlag::set_cameraDepth(false);
        ShaderManager::Instance().ClearAll();
        ReflectionFixture::TearDown();
    }
    vessa::Camera* main = nullptr;
    vessa::Camera* other = nullptr;
    vessa::GameObject* waterGo = nullptr;
};

// Guards against a copy of the wrong size (0 would be a 0x0 temporary), a grab on cameras other than
// the main one, a second buffer per frame, and buffers left alive after clean-up.
TEST_F(WaterRefractionTest, ScreenSizeTable) {
    using RK = vessa::RenderResourceKind;
    int buffersBefore = vessa::RenderLedger::Count(RK::CommandBuffer);
    struct Row {
        int screenSize;
        const char* temporary;
    };
    const Row rows[] = {{-2, "640x360"}, {256, "256x256"}, {0, "640x360"}, {-1, "1280x720"}, {-4, "320x180"}};
    for (const Row& row : rows) {
        auto* refr = waterGo->AddComponent<CommandBufferRefraction>();
        refr->ScreenSize = row.screenSize;
        Frame();  // installs the buffer after the first camera render
        EXPECT_EQ(refr->cameraCount(), 1);
        ASSERT_TRUE(refr->bufferOf(main));
        EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("_GRAB_ON"));
        EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("_WATERGRAB_ON"));
        Frame();
        std::vector<std::string> want = {
            std::string("Main | Grab screen and blur | Command GetTemporaryRT _ScreenCopyTexture ") +
                row.temporary,
            "Main | Grab screen and blur | Copy",
            "Main | Grab screen and blur | Command SetGlobalTexture _GrabBlurTexture = _ScreenCopyTexture",
            "Main | Grab screen and blur | Command ReleaseTemporaryRT _ScreenCopyTexture"};
        std::vector<std::string> got = BufferLog();
        ASSERT_EQ(got.size(), want.size()) << row.screenSize;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(got[i].rfind(want[i], 0), 0u) << got[i] << " / " << want[i];
        EXPECT_EQ(main->GetCommandBuffers(vessa::CameraEvent::AfterForwardOpaque).size(), 1u);
        EXPECT_EQ(other->commandBufferCount(), 0);
        vessa::CommandBuffer* cb = refr->bufferOf(main);
        vessa::Object::DestroyImmediate(refr);
        EXPECT_TRUE(cb->isDisposed());
        EXPECT_EQ(main->commandBufferCount(), 0);
        EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("_GRAB_ON"));
        Frame();
        EXPECT_EQ(vessa::RenderLedger::Count(RK::CommandBuffer), buffersBefore) << row.screenSize;
    }
    auto* refr = waterGo->AddComponent<CommandBufferRefraction>();
    refr->WaterGrabON = false;
    Frame();
    EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("_WATERGRAB_ON"));
    vessa::Object::DestroyImmediate(main->gameObject());
    Frame();
    EXPECT_EQ(refr->cameraCount(), 0) << "the destroyed camera's buffer went with it";
}

// Guards against the water and post-processing switching each other's depth off: a post-processing
// teardown keeps the mode and keyword while the water's flag is set; the water switching off keeps
// the keyword while the post-processing depth copy publishes under it.
TEST_F(WaterRefractionTest, SharedDepthStateFromBothSides) {
    auto* refr = waterGo->AddComponent<CommandBufferRefraction>();
    refr->UpdateWaterDepth(true);
    EXPECT_FALSE(CommandBufferRefraction::cameraDepth()) << "CameraDepthON is off";
    refr->CameraDepthON = true;
    refr->UpdateWaterDepth(true);
    refr->UpdateWaterDepth(true);
    EXPECT_TRUE(CommandBufferRefraction::cameraDepth());
    EXPECT_TRUE(RefractionDepthFlag::cameraDepth()) << "one storage";
    EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("_CameraDepth_ON"));
    EXPECT_EQ(main->depthTextureMode() & vessa::DepthTextureMode_Depth, vessa::DepthTextureMode_Depth);

    // Post-processing's side: its teardown leaves the water's depth alone.
    auto* post = main->gameObject()->AddComponent<PostProcessingBehaviour>();
    Frame();
    post->set_enabled(false);
    EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("_CameraDepth_ON"));
    EXPECT_EQ(main->depthTextureMode(), vessa::DepthTextureMode_Depth);
    post->set_enabled(true);

    // The water's side: switching off leaves the keyword to the post-processing depth copy.
    post->needDepthTexture = true;
    post->set_DepthTextureEnabled(true);
    ASSERT_TRUE(post->depthTextureBuffer());
    refr->set_enabled(false);
    EXPECT_FALSE(CommandBufferRefraction::cameraDepth());
    EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("_CameraDepth_ON"))
        << "post-processing still publishes depth";
    post->set_DepthTextureEnabled(false);
    EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("_CameraDepth_ON"));

    refr->set_enabled(true);
    refr->UpdateDepthState();
    EXPECT_TRUE(CommandBufferRefraction::cameraDepth());
    refr->CameraDepthON = false;
    refr->UpdateDepthState();
    EXPECT_FALSE(CommandBufferRefraction::cameraDepth());
    EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("_CameraDepth_ON"));
    EXPECT_EQ(main->depthTextureMode(), vessa::DepthTextureMode_None);
}

// Guards against the ripple camera drawing to the screen once its component (and texture) is off,
// and against the texture or keyword not coming back on enable.
TEST_F(WaterRefractionTest, RippleCameraFollowsItsComponent) {
    using RK = vessa::RenderResourceKind;
    vessa::Material* waterMat = Mat("Test/Ripples", {"_DynamicRippleTexture"},
                                    {"_DynamicRippleSize", "_DynamicRippleMatrix"}, {"DYNAMIC_RIPPLES_ON"});
    vessa::GameObject* go = vessa::GameObject::Create("Ripples");
    go->SetActive(false);
    auto* ripple = go->AddComponent<DynamicRippleRenderer>();
    ripple->water = waterMat;
    ripple->layerMask = 1 << 8;
    go->SetActive(true);
    vessa::Camera* cam = ripple->rippleCam.Get();
    ASSERT_TRUE(cam);
    ASSERT_TRUE(ripple->targetTex.Get());
    EXPECT_EQ(ripple->targetTex->width(), 2048);
    EXPECT_EQ(ripple->targetTex->format(), vessa::RenderTextureFormat::ARGBHalf);
    EXPECT_EQ(ripple->targetTex->readWrite(), vessa::RenderTextureReadWrite::Linear);
    EXPECT_TRUE(cam->orthographic());
    EXPECT_EQ(cam->orthographicSize(), 64);
    EXPECT_EQ(cam->cullingMask(), 1 << 8);
    EXPECT_EQ(cam->targetTexture(), ripple->targetTex.Get());
    EXPECT_TRUE(waterMat->IsKeywordEnabled("DYNAMIC_RIPPLES_ON"));
    Frame();
    ASSERT_EQ(Records("Ripples").size(), 1u);
    EXPECT_EQ(Records("Ripples")[0]->targetId, ripple->targetTex->GetInstanceID());
    EXPECT_EQ(waterMat->GetTexture("_DynamicRippleTexture"), ripple->targetTex.Get());
    EXPECT_EQ(waterMat->GetFloat("_DynamicRippleSize"), 64);

    int targets = vessa::RenderLedger::Count(RK::Target);
    ripple->set_enabled(false);
    Frame();
    EXPECT_TRUE(Records("Ripples").empty()) << "no render to the screen";
    EXPECT_FALSE(ripple->targetTex.Get());
    EXPECT_EQ(vessa::RenderLedger::Count(RK::Target), targets - 1);
    EXPECT_FALSE(waterMat->IsKeywordEnabled("DYNAMIC_RIPPLES_ON"));
    EXPECT_EQ(go->GetComponent<vessa::Camera>(), cam) << "the camera component stays";
    ripple->set_enabled(true);
    ASSERT_TRUE(ripple->targetTex.Get());
    EXPECT_EQ(cam->targetTexture(), ripple->targetTex.Get());
    EXPECT_TRUE(waterMat->IsKeywordEnabled("DYNAMIC_RIPPLES_ON"));
    Frame();
    EXPECT_EQ(Records("Ripples").size(), 1u);
}

}  // namespace
