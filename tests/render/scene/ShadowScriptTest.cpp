// The character rendering family from a script through the "render" registration: a projector shadow
// added by name follows a target given by object id (an unknown id stops the following), its enum and
// class-wide settings; the dash afterimages switched on; the roof layer-mask helper; the spring-bone
// switch; and the classes the scripts must not reach.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/LayerMask.h"
#include "render/postfx/PostFxRegistration.h"
#include "render/postfx/ShaderManager.h"
#include "render/scene/DynamicBoneSetting.h"
#include "render/scene/MobileFastShadow.h"
#include "render/scene/MoveGhostEffect.h"
#include "render/scene/SceneRenderRegistration.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"

namespace {

class ShadowScriptTest : public bindingtest::BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        auto r = reg();
        luatest::RegisterTestEngine(r);
        luatest::RegisterTestHelper(r, logs);
        RegisterPostFx(r);
        RegisterSceneRender(r);
        RegisterSceneRenderTypes();
        vessa::LayerMask::SetLayerName(9, "Player");
    }
    void TearDown() override {
        Game::Vek::MobileFastShadow::rtWidth = 1024;
        DynamicBoneSetting::canUpdate = true;
        ShaderManager::Instance().ClearAll();
        vessa::LayerMask::ResetForTests();
        BindingTest::TearDown();
    }
    luatest::LogLines logs;
};

// Guards against the id lookup not reaching the object registry, an unknown id keeping the old target
// (it must stop the following), and the nested enum or the statics missing from the script surface.
TEST_F(ShadowScriptTest, ShadowFollowsByIdFromAScript) {
    vessa::GameObject* hero = vessa::GameObject::Create("Hero");
    vessa::GameObject::Create("Shadow");
    const int id = Game::Vek::CSGameIDPool::Instance().AddGameObject(hero);
    Run("heroId = " + std::to_string(id));
    Run(R"lua(
        local S = Game.Vek.MobileFastShadow
        test.ok(S.AntiAliasing.Samples8 == 8 and S.AntiAliasing.None == 1, "enum")
        S.rtWidth = 512
        local s = VessaEngine.GameObject.Find("Shadow"):AddComponent("MobileFastShadow")
        test.ok(s.Size.x == 512 and s.Size.y == 1024, "size read at construction")
        test.ok(s.LayerCaster == 512, "caster mask by layer name: " .. tostring(s.LayerCaster))
        test.ok(s.shadowRT ~= nil and s.shadowRT.name == "ShadowRT", "target")
        s:SetFollowTargetByID(heroId)
        test.ok(s.FollowTarget == VessaEngine.GameObject.Find("Hero"), "followed by id")
        s:SetFollowTargetByID(987654321)
        test.ok(s.FollowTarget == nil, "an unknown id stops the following")
        s:EnableShadow(false)
        test.ok(s.shadowRT == nil, "released")
        s:SetSize(64, 32)
        test.ok(s.shadowRT.width == 64 and s.projector.aspectRatio == 2, "SetSize while off")
        test.ok(Game.Vek.MobileFastShadowUI.rtWidth == 1024, "the UI variant's own statics")
        test.ok(Game.Vek.ShadowShaderReplacement ~= nil, "replacement class")
    )lua");
}

// Guards against the afterimages not reachable or SetEnable not switching the component on.
TEST_F(ShadowScriptTest, GhostAndHelpersFromAScript) {
    vessa::GameObject::Create("Hero");
    Run(R"lua(
        local g = VessaEngine.GameObject.Find("Hero"):AddComponent("MoveGhostEffect")
        test.ok(not g.enabled, "off when created")
        g:SetEnable(true)
        test.ok(g.enabled, "on")
        test.ok(Game.Vek.MoveGhostEffect.ghostShaderName == "Custom/Character/zt_character_ghost", "shader name")
        test.ok(math.abs(g.keepTime - 0.2) < 1e-6 and g.bakeDistance > 0.59, "fields")
        g:SetEnable(false)
        test.ok(not g.enabled, "off")

        test.ok(HouseTransparent.GetLayerMask({8, 9}) == 768, "768")
        test.ok(HouseTransparent.GetLayerMask({33}) == 2, "bit 33 AND 31")
        test.ok(HouseTransparent.HIT_MAX_COUNT == 100, "hit buffer size")

        DynamicBoneSetting.canUpdate = false
        test.ok(Game.Vek.ModelGhostEffect == nil, "model afterimages are not exposed")
        test.ok(UniqueShadow == nil and HouseTop == nil and Game.Vek.CustomRayCast == nil, "scene-only classes")
    )lua");
    EXPECT_FALSE(DynamicBoneSetting::canUpdate);
}

}  // namespace
