// The post-processing surface from a script through the "render" registration: a script hands a
// loaded shader bundle to ShaderManager.Instance and finds its shader; a nil name is an argument
// error; settings records cross as copies; a script drives bloom through PostProcessingAgent on the
// main camera and reads the combining draw of the next frame.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/RenderErrors.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "render/postfx/PostFxRegistration.h"
#include "render/postfx/PostProcessingAgent.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/postfx/ShaderManager.h"
#include "tests/render/postfx/PostFxScriptFixture.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"
#include "tests/render/postfx/PostFxEffectFixture.h"
#include "tests/render/postfx/PostFxTestUtil.h"

namespace {

class PostFxScriptTest : public postfxtest::PostFxScriptFixture {
protected:
    void TearDown() override {
        ShaderManager::Instance().ClearAll();
        vessa::AssetBundle::UnloadAllAssetBundles(true);
        PostFxScriptFixture::TearDown();
    }
    vessa::test::TempDir dir;
};

// Guards against the registry being unreachable from scripts, a nil name reading as "", and a
// record read handing out the stored record itself instead of a copy.
TEST_F(PostFxScriptTest, RegistryAndRecordsFromAScript) {
    std::string bundle = postfxtest::PackBundle(dir, "shaders.bundle",
                                                {{"u.shader", postfxtest::ShaderJson("Hidden/Uber", 2)}});
    Run("bundlePath = [[" + bundle + "]]");
    vessa::GameObject::Create("Post");
    Run(R"lua(
        local b = VessaEngine.AssetBundle.LoadFromFile(bundlePath)
        local sm = ShaderManager.Instance
        sm:LoadShaderFromAssetbundle(b)
        test.ok(sm:ContainShader("Hidden/Uber"), "registered")
        test.ok(sm:GetShader("Hidden/Uber").name == "Hidden/Uber", "found by name")
        test.ok(sm:GetDicShader("Hidden/None") == nil, "unregistered: none")
        test.ok(#sm:GetDicShaderNames() == 1, "one name")
        test.ok(ShaderManager.New():ContainShader("Hidden/Uber") == false, "a new registry is separate")
        local ok, err = pcall(function() return sm:GetShader(nil) end)
        test.ok(not ok and tostring(err):find("name is nil"), "nil name: " .. tostring(err))
        ok = pcall(function() sm:AddShader(nil, nil) end)
        test.ok(not ok, "nil name to AddShader")

        local bloom = BloomSettings.defaultSettings
        bloom.intensity = 3
        bloom.thresholdLinear = 0.5
        test.ok(BloomSettings.defaultSettings.intensity == 1, "the default is a fresh copy")
        local other = BloomSettings.defaultSettings
        other.enabled = true
        test.ok(not bloom.enabled, "records do not share storage")
        bloom:Reset()
        test.ok(bloom.intensity == 1 and bloom.softThreshold == 0.5, "Reset")
        test.ok(FogSettings.defaultSettings.fogMode == GlobaFogMode.Simple, "fog mode enum")

        local post = VessaEngine.GameObject.Find("Post"):AddComponent("PostProcessingBehaviour")
        test.ok(PostProcessingBehaviour.Instance == post, "Instance")
        local rec = post.bloomSettings
        rec.toneMapping = 2
        test.ok(post.bloomSettings.toneMapping == 0.44999998807907104, "a read is a copy")
        post.bloomSettings = rec
        test.ok(post.bloomSettings.toneMapping == 2, "assigned back")
        test.ok(post.m_BloomSettings.toneMapping == 2, "the record field")
    )lua");
    EXPECT_EQ(ShaderManager::Instance().Count(), 1);
}

// Guards against the facade not reaching scripts (or reaching a component other than the main
// camera's), a Show or setter from a script not arriving at the frame's combining draw, and a
// contract name mistyped anywhere on that path (strict mode).
TEST_F(PostFxScriptTest, BloomThroughTheFacadeEndToEnd) {
    ASSERT_TRUE(postfxtest::LoadContractShaders(dir));
    vessa::RenderErrors::set_strict(true);
    vessa::DrawLog::set_level(vessa::RecordLevel::Full);
    auto* go = vessa::GameObject::Create("MainCam");
    go->set_tag("MainCamera");
    go->AddComponent<vessa::Camera>();
    go->AddComponent<PostProcessingBehaviour>();
    // The combining draw of the latest frame: its keywords, and one value as text.
    auto uberDraw = []() -> const vessa::DrawLogEntry* {
        for (const auto& e : vessa::DrawLog::entries())
            if (e.what == "Hidden/Uber") return &e;
        return nullptr;
    };
    reg().Function("PostFxTest.UberKeywords", [uberDraw] {
        const auto* e = uberDraw();
        return e ? e->material->keywords : std::vector<std::string>{};
    });
    reg().Function("PostFxTest.UberValue", [uberDraw](const std::string& name) {
        return uberDraw() ? postfxtest::ValueOf(*uberDraw(), name) : "";
    });
    Run(R"lua(
        PostProcessingAgent.SetMainCamera(VessaEngine.Camera.main)
        test.ok(PostProcessingAgent.postProcessingBehaviour == PostProcessingBehaviour.Instance, "the main camera's")
        PostProcessingAgent.ShowBloomEffect(true)
        PostProcessingAgent.SetBloomEffect(2, 1.7, 0.75, 0.1, 1.5)
        test.ok(PostProcessingAgent.mPostProcessingBehaviour.m_BloomSettings.intensity == 2, "the record")
    )lua");
    player->Step(1.0 / 30);
    Run(R"lua(
        local kw = PostFxTest.UberKeywords()
        test.ok(#kw == 2 and kw[1] == "BLOOM" and kw[2] == "TONEMAPPING", "keywords: " .. table.concat(kw, ","))
        local s = PostFxTest.UberValue("_Bloom_Settings")
        test.ok(s:find(",2,1.5,0)", 1, true) ~= nil, "_Bloom_Settings " .. s)
        test.ok(PostFxTest.UberValue("_ToneMap") == "1.5", "_ToneMap")
        test.ok(PostFxTest.UberValue("_BloomTex"):find("^BloomUp#%d+/%d+$") ~= nil, "_BloomTex: the up level")
        test.ok(#test.renderErrors() == 0, "no contract error: " .. table.concat(test.renderErrors(), "; "))
        PostProcessingAgent.Dispose()
        test.ok(PostProcessingAgent.postProcessingBehaviour == nil, "disposed")
    )lua");
    vessa::RenderErrors::set_strict(false);
}

}  // namespace
