// The screen grab and single-material camera effects from a script through the "render"
// registration: statics and instance copies of the grab components, the camera-set operations, the
// image effect's instance and shader choice (a nil name is an argument error), UIBloom's fields.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "render/postfx/GrabScreenBuffer.h"
#include "render/postfx/ImageEffect.h"
#include "render/postfx/PostFxRegistration.h"
#include "render/postfx/ShaderManager.h"
#include "tests/render/postfx/PostFxScriptFixture.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"

namespace {

class GrabEffectsScriptTest : public postfxtest::PostFxScriptFixture {
protected:
    void TearDown() override {
        Game::Vek::GrabScreenBuffer::GrabTexName = "_GrabScreenTex";
        ShaderManager::Instance().ClearAll();
        PostFxScriptFixture::TearDown();
    }
};

// Guards against the statics not reaching new components, the camera-set operations or properties
// missing from the script surface, and a nil shader name reading as "".
TEST_F(GrabEffectsScriptTest, SurfaceFromAScript) {
    auto* shader = vessa::Object::New<vessa::Shader>();
    shader->set_name("Test/Tint");
    shader->passes.resize(1);
    ShaderManager::Instance().AddShader("Test/Tint", shader);
    vessa::GameObject::Create("Cam")->AddComponent<vessa::Camera>();
    Run(R"lua(
        local G = Game.Vek.GrabScreenBuffer
        test.ok(G.KeyWordName == "GRAB_SCREEN_TEX", "default keyword")
        G.GrabTexName = "_Behind"
        local go = VessaEngine.GameObject.Find("Cam")
        local grab = go:AddComponent("GrabScreenBuffer")
        test.ok(grab.grabTexName == "_Behind", "copied from the static")
        test.ok(Game.Vek.CameraGrabScreen.GrabTexName == "_GrabScreenTex", "separate statics")
        test.ok(grab.grabMode == 1, "exclude mode")
        grab.grabMode = 0
        local cam = go:GetComponent("Camera")
        grab:AddGrabCamera(cam)
        grab:AddDisGrabCamera(cam)
        grab:RemoveAllDisGrabCamera()
        grab:RemoveGrabCamera(cam)
        grab:CleanUp()

        local fx = go:AddComponent("ImageEffect")
        fx:SetForInstance()
        test.ok(Game.Vek.ImageEffect.Instance == fx, "Instance")
        fx:CreateImageEffect("Test/Tint")
        test.ok(fx.effectMaterial ~= nil and fx.enabled == false, "created disabled")
        fx:EnableEffect(true)
        test.ok(fx.enabled, "enabled")
        local ok, err = pcall(function() fx:CreateImageEffect(nil) end)
        test.ok(not ok and tostring(err):find("shaderName is nil"), tostring(err))

        local bloom = go:AddComponent("UIBloom")
        test.ok(bloom.iterations == 3 and bloom.downSample == 4, "defaults")
        bloom.downSample = 0
        test.ok(bloom.material == nil, "no bloom shader registered")
        test.ok(Game.Vek.UIBloom.bloomShaderName == "Custom/UI/zt_ui_bloom", "shader name")
    )lua");
    auto* grab = vessa::GameObject::Find("Cam")->GetComponent<Game::Vek::GrabScreenBuffer>();
    EXPECT_EQ(grab->grabMode(), 0);
}

}  // namespace
