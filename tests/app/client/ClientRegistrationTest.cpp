// The client's wiring of the UI slot (the animation clip player and the text controls): after InstallFramework, a VM registered from
// the registration list sees the clip player, the engine's clip class and the text controls, and templates can name
// the components.
#include <gtest/gtest.h>

#include "app/client/ClientApp.h"
#include "engine/core/TypeRegistry.h"
#include "lua/Binding.h"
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

}  // namespace
