// The client's wiring of the UI slot (the animation clip player, the text controls and the effect
// components): after InstallFramework, a VM registered from the registration list sees the clip player, the
// engine's clip class and the text controls, and templates can name the components.
#include <gtest/gtest.h>

#include "app/client/ClientApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/serialize/FieldRegistry.h"
#include "lua/Binding.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "script_runtime/LuaRegistrationList.h"

namespace {

// Guards the "ui" slot and the type registration on the path the client takes.
TEST(ClientRegistration, AnimationClipPlayerIsRegistered) {
    vessa::client::ClientApp::InstallFramework();
    lua::State state;
    state.Start();
    lua::Registry reg(state);
    LuaRegistrationList::RunAll(reg);
    auto r = state.DoString(
        "return SimpleAnimation ~= nil and SimpleAnimationPlayable.StateHandle ~= nil and "
        "PlayableGenInfo ~= nil and VessaEngine.AnimationClip ~= nil and VessaEngine.Animator ~= nil "
        "and RichText ~= nil and EmojiText.EmojiInfo ~= nil and Game.Vek.DirtyFontHandle ~= nil and "
        "VessaEngine.UI.Empty4Raycast ~= nil");
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(r.front().AsBool());
    EXPECT_NE(vessa::TypeRegistry::Find("SimpleAnimation"), nullptr);
    EXPECT_NE(vessa::TypeRegistry::Find("Animator"), nullptr);
    EXPECT_NE(vessa::TypeRegistry::Find("PlayableGenInfo"), nullptr);
    EXPECT_NE(vessa::TypeRegistry::Find("EmojiText"), nullptr);
    state.Dispose();
}

// Guards the effect components on the client's path: their types and template fields are known, and
// the "ui" slot gives scripts the quality control under Game.Plugin.
TEST(ClientRegistration, EffectComponentsAreRegistered) {
    vessa::client::ClientApp::InstallFramework();
    lua::State state;
    state.Start();
    lua::Registry reg(state);
    LuaRegistrationList::RunAll(reg);
    auto r = state.DoString(
        "local q = Game.Plugin.NcEffectQualityControl; return q ~= nil and q.UpdateAll ~= nil and "
        "q.defaultQuality == 2");
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(r.front().AsBool());
    for (const char* type : {"EffectDelay", "EffectRendererAnimation", "NcCurveAnimation",
                             "NcSpriteAnimation", "NcBillboard", "LineRebdererAni"})
        EXPECT_NE(vessa::TypeRegistry::Find(type), nullptr) << type;
    EXPECT_TRUE(vessa::FieldRegistry::Has(*vessa::TypeRegistry::Find("EffectDelay"), "targetList"));
    EXPECT_TRUE(vessa::FieldRegistry::Has(vessa::MeshRenderer::StaticType(), "m_Materials"));
    state.Dispose();
}

// Guards the scene rendering families in the "render" slot on the client's path: level of detail,
// distance show/hide, sky and weather, scene lights, water and shadows.
TEST(ClientRegistration, SceneRenderFamiliesAreRegistered) {
    vessa::client::ClientApp::InstallFramework();
    lua::State state;
    state.Start();
    lua::Registry reg(state);
    LuaRegistrationList::RunAll(reg);
    auto r = state.DoString(
        "return SceneVolumeLOD ~= nil and ModelLodManager ~= nil and ModelLodVolume ~= nil and "
        "Game.Vek.DynamicCullChildParent ~= nil and Game.Vek.DynamicFarVisuableObject ~= nil and "
        "SkyDemo ~= nil and CausticModule ~= nil and Game.Plugin.CustomPointLightManager ~= nil and "
        "Game.Vek.DynamicGrass ~= nil and Game.Plugin.AdvanceWaterReflection ~= nil and Game.Vek.MobileFastShadow ~= nil");
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(r.front().AsBool());
    EXPECT_NE(vessa::TypeRegistry::Find("SceneVolumeLOD"), nullptr);
    EXPECT_NE(vessa::TypeRegistry::Find("GrassInstanceVolume"), nullptr);
    EXPECT_NE(vessa::TypeRegistry::Find("DynamicCullChild"), nullptr);
    for (const char* type : {"SkyDemo", "CloudShadow", "HeightFogGlobal", "HeightFogOverride", "CustomPointLight"})
        EXPECT_NE(vessa::TypeRegistry::Find(type), nullptr) << type;
    state.Dispose();
}

// Guards the wiring of SetUIEffectOrder to the engine's renderers: on the client's set-up it takes
// the parent renderer's layer and order and writes them, plus the offset, to every renderer below.
TEST(ClientRegistration, UiEffectOrderReachesTheEngineRenderers) {
    vessa::client::ClientApp::InstallFramework();
    const int effects = vessa::SortingLayer::Add("Effects");
    vessa::GameObject* parent = vessa::GameObject::Create("Panel");
    auto* parentRenderer = parent->AddComponent<vessa::MeshRenderer>();
    parentRenderer->set_sortingLayerID(effects);
    parentRenderer->set_sortingOrder(10);
    vessa::GameObject* fx = vessa::GameObject::Create("Fx");
    vessa::GameObject* child = vessa::GameObject::Create("Spark");
    child->transform()->SetParent(fx->transform());
    auto* own = fx->AddComponent<vessa::MeshRenderer>();
    auto* below = child->AddComponent<vessa::MeshRenderer>();

    auto& pool = Game::Vek::CSGameIDPool::Instance();
    pool.SetUIEffectOrder(pool.AddGameObject(fx), pool.AddGameObject(parent), 3, false);
    EXPECT_EQ(own->sortingLayerID(), effects);
    EXPECT_EQ(own->sortingOrder(), 13);
    EXPECT_EQ(below->sortingLayerID(), effects);
    EXPECT_EQ(below->sortingOrder(), 13);

    vessa::Object::DestroyImmediate(fx);
    vessa::Object::DestroyImmediate(parent);
    vessa::SortingLayer::ResetForTests();
}

}  // namespace
