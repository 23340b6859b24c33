// The sky, weather and scene-light surface from a script through the "render" registration: a sky
// set to 13 o'clock writes the weather globals and the scene fog and switches no keyword; the point
// lights' statics and the caustics' fields are reachable; the fog volumes are not.
#include <gtest/gtest.h>

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "render/postfx/PostFxRegistration.h"
#include "render/scene/SceneRenderRegistration.h"
#include "render/scene/SkyDemo.h"
#include "tests/render/scene/SceneScriptFixture.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"

namespace {

class AtmosphereScriptTest : public scenetest::SceneScriptFixture {
protected:
};

// Guards against the time line not reaching the globals or the fog from a script, and against
// UpdateTimeLine switching weather keywords (it sets none).
TEST_F(AtmosphereScriptTest, SkyTimeLineFromAScript) {
    vessa::GameObject* cam = vessa::GameObject::Create("Main");
    cam->AddComponent<vessa::Camera>();
    auto* sky = cam->AddComponent<SkyDemo>();
    player->Step(0.016);
    vessa::Shader::EnableKeyword("CLOUD_ON");
    Run(R"lua(
        local sky = VessaEngine.GameObject.Find("Main"):GetComponent("SkyDemo")
        sky:UpdateTimeLine(13, 0)
        test.ok(sky.Timeline == 13 and math.abs(sky.currentTime - 13 / 24) < 1e-6, "time")
        test.ok(pcall(function() sky.FogHeightEnd = 1 end) == false, "read-only value")
        sky.rainIntensity = 0.5
        test.ok(sky.currentTime == 0.5, "a direct write picks the rain curves")
        sky.rainIntensity = 0
        test.ok(SkyDemo.rainOn == false, "static")
    )lua");
    auto G = [](const char* n) { return vessa::Shader::GetGlobalFloat(vessa::Shader::PropertyToID(n)); };
    EXPECT_FLOAT_EQ(G("_FogHeightStart"), sky->FogHeightStart());
    EXPECT_FLOAT_EQ(G("_FogHeightEnd"), sky->FogHeightEnd());
    EXPECT_FLOAT_EQ(G("_FogHeightScale"), sky->FogHeightScale());
    EXPECT_FLOAT_EQ(G("_DirectionalIntensity"), sky->DirectionalIntensity());
    EXPECT_FLOAT_EQ(G("_DirectionalScale"), sky->DirectionalScale());
    EXPECT_FLOAT_EQ(G("_DirectionalPower"), sky->DirectionalPower());
    EXPECT_TRUE(vessa::Shader::GetGlobalColor(vessa::Shader::PropertyToID("_DirectionalColor"))
                    .Equals(sky->DirectionalColor()));
    EXPECT_EQ(vessa::RenderSettings::fogStartDistance(), sky->FogStart());
    EXPECT_EQ(vessa::RenderSettings::fogEndDistance(), sky->FogEnd());
    EXPECT_TRUE(vessa::RenderSettings::fogColor().Equals(sky->FogColor()));
    // Keywords as they were.
    EXPECT_TRUE(vessa::Shader::IsKeywordEnabled("CLOUD_ON"));
    EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("RAIN_ON"));
    EXPECT_FALSE(vessa::Shader::IsKeywordEnabled("SNOW_ON"));
}

// Guards against the light statics and the caustics' fields missing from the script surface, and
// scene-only classes leaking into it.
TEST_F(AtmosphereScriptTest, LightsAndFogSurface) {
    vessa::GameObject* cam = vessa::GameObject::Create("Main");
    cam->AddComponent<vessa::Camera>();
    vessa::GameObject::Create("Role");
    Run(R"lua(
        local M = Game.Plugin.CustomPointLightManager
        test.ok(M.MAX_LIGHTS == 4, "slots")
        local m = VessaEngine.GameObject.Find("Main"):AddComponent("CustomPointLightManager")
        test.ok(M.Instance == m and m.Frequency == 0.5, "instance and frequency")
        M.SetRole(VessaEngine.GameObject.Find("Role"))
        local l = VessaEngine.GameObject.Find("Role"):AddComponent("CustomPointLight")
        test.ok(l.Importance == 1 and l.Range == 10 and l.StaticLight, "light defaults")
        test.ok(math.abs(l:GetIntensity() - 0.01) < 1e-6, "attenuation")
        local g = VessaEngine.GameObject.Find("Main"):AddComponent("DynamicGrass")
        g:SetRole(VessaEngine.GameObject.Find("Role"))
        local c = VessaEngine.GameObject.Find("Main"):AddComponent("CausticModule")
        test.ok(math.abs(c.causticIntensity - 0.01) < 1e-6 and c.ShadowParams.x == 5, "caustic fields")
        test.ok(Game.Plugin.HeightFogGlobal == nil and Game.Plugin.CloudShadow == nil, "scene-only classes")
    )lua");
}

}  // namespace
