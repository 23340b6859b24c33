// The post-processing surface from a script through the "render" registration: a script hands a
// loaded shader bundle to ShaderManager.Instance and finds its shader; a nil name is an argument
// error; settings records cross as copies.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "render/postfx/PostFxRegistration.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/postfx/ShaderManager.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"
#include "tests/render/postfx/PostFxTestUtil.h"

namespace {

class PostFxScriptTest : public bindingtest::BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        auto r = reg();
        luatest::RegisterTestEngine(r);
        luatest::RegisterTestHelper(r, logs);
        RegisterPostFx(r);
        RegisterPostFxTypes();
    }
    void TearDown() override {
        ShaderManager::Instance().ClearAll();
        vessa::AssetBundle::UnloadAllAssetBundles(true);
        BindingTest::TearDown();
    }
    luatest::LogLines logs;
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

}  // namespace
