// The client's wiring of the UI slot (the animation clip player and the text controls): after InstallFramework, a VM registered from
// the registration list sees the clip player, the engine's clip class and the text controls, and templates can name
// the components.
#include <gtest/gtest.h>

#include "app/client/ClientApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayer.h"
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

// Guards the level-of-detail and distance families in the "render" slot on the client's path.
TEST(ClientRegistration, LodFamiliesAreRegistered) {
    vessa::client::ClientApp::InstallFramework();
    lua::State state;
    state.Start();
    lua::Registry reg(state);
    LuaRegistrationList::RunAll(reg);
    auto r = state.DoString(
        "return SceneVolumeLOD ~= nil and ModelLodManager ~= nil and ModelLodVolume ~= nil and "
        "Game.Vek.DynamicCullChildParent ~= nil and Game.Vek.DynamicFarVisuableObject ~= nil");
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(r.front().AsBool());
    EXPECT_NE(vessa::TypeRegistry::Find("SceneVolumeLOD"), nullptr);
    EXPECT_NE(vessa::TypeRegistry::Find("GrassInstanceVolume"), nullptr);
    EXPECT_NE(vessa::TypeRegistry::Find("DynamicCullChild"), nullptr);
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
