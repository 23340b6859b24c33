// The character rendering family from a script through the "render" registration: a projector shadow
// added by name follows a target given by object id (an unknown id stops the following), its enum and
// class-wide settings; the dash afterimages switched on; the roof layer-mask helper; the spring-bone
// switch; the classes the scripts must not reach; and the fields templates set.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LayerMask.h"
#include "engine/serialize/FieldRegistry.h"
#include "engine/time/Clock.h"
#include "render/postfx/PostFxRegistration.h"
#include "render/postfx/ShaderManager.h"
#include "render/scene/CustomRayCast.h"
#include "render/scene/DynamicBoneSetting.h"
#include "render/scene/MobileFastShadow.h"
#include "render/scene/MobileFastShadowUI.h"
#include "render/scene/ModelGhostEffect.h"
#include "render/scene/MoveGhostEffect.h"
#include "render/scene/SceneRenderRegistration.h"
#include "render/scene/UniqueShadow.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "tests/render/scene/SceneScriptFixture.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"

namespace {

class ShadowScriptTest : public scenetest::SceneScriptFixture {
protected:
    void SetUp() override {
        SceneScriptFixture::SetUp();
        vessa::LayerMask::SetLayerName(9, "Player");
    }
    void TearDown() override {
        Game::Vek::MobileFastShadow::rtWidth = 1024;
        DynamicBoneSetting::canUpdate = true;
        ShaderManager::Instance().ClearAll();
        vessa::LayerMask::ResetForTests();
        SceneScriptFixture::TearDown();
    }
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

namespace {

struct NoReferences : vessa::FieldContext {
    vessa::Object* Resolve(const vessa::ObjectPath&) const override { return nullptr; }
};

// Guards against scene-set and template-set components missing their serialized fields (a template
// would then leave them at their defaults with a warning), and a setter field not reallocating.
TEST(ShadowTemplateFields, ScalarFieldsApply) {
    vessa::Player player(std::make_unique<vessa::ManualClock>());
    RegisterSceneRenderTypes();
    NoReferences refs;
    vessa::GameObject* go = vessa::GameObject::Create("Set");
    auto* ray = go->AddComponent<Game::Vek::CustomRayCast>();
    EXPECT_TRUE(vessa::FieldRegistry::Apply(*ray, "checkTick", 0.25, refs));
    EXPECT_TRUE(vessa::FieldRegistry::Apply(*ray, "maxHitCount", 3, refs));
    EXPECT_FLOAT_EQ(ray->checkTick, 0.25f);
    EXPECT_EQ(ray->maxHitCount(), 3);
    auto* ghost = go->AddComponent<Game::Vek::ModelGhostEffect>();
    EXPECT_TRUE(vessa::FieldRegistry::Apply(*ghost, "keepTime", 0.5, refs));
    EXPECT_FLOAT_EQ(ghost->keepTime, 0.5f);
    auto* shadow = go->AddComponent<Game::Vek::MobileFastShadowUI>();
    EXPECT_TRUE(vessa::FieldRegistry::Apply(*shadow, "cameraDis", 12, refs));
    EXPECT_FLOAT_EQ(shadow->cameraDis, 12);
    vessa::GameObject* area = vessa::GameObject::Create("Area");
    area->SetActive(false);
    auto* unique = area->AddComponent<UniqueShadow>();
    EXPECT_TRUE(vessa::FieldRegistry::Apply(*unique, "shadowMapSize", 2048, refs));
    EXPECT_EQ(unique->shadowMapSize, UniqueShadow::Dimension::x2048);
    for (const char* type :
         {"HouseTop", "HouseTransparent", "SpringBone", "SpringBoneCollider", "DynamicRandomWind"})
        EXPECT_FALSE(vessa::FieldRegistry::Names(*vessa::TypeRegistry::Find(type)).empty()) << type;
    ShaderManager::Instance().ClearAll();
}

}  // namespace
