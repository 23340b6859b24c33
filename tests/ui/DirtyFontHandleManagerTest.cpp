// The font-refresh manager: the class-wide instance, its subscription to the font-atlas rebuilt
// event while it lives, the frame's list of rebuilt fonts, and the clean-up when destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "ui/DirtyFontHandleManager.h"

namespace {

using Game::Vek::DirtyFontHandleManager;

// Requests enough distinct glyphs at a large size that the 64 x 64 atlas must grow.
void ForceRebuild(vessa::Font* font) {
    std::string text;
    for (char c = 'A'; c <= 'Z'; ++c) text += c;
    font->RequestCharactersInTexture(text, 48);
}

// Guards the manager's life: instance and subscription while alive, rebuilt fonts listed once until
// the late update, and nothing recorded or held after it is destroyed.
TEST(DirtyFontHandleManagerTest, TracksRebuildsWhileAlive) {
    vessa::Player player(std::make_unique<vessa::ManualClock>());
    vessa::GameObject* go = vessa::GameObject::Create("Main");
    auto* m = go->AddComponent<DirtyFontHandleManager>();
    EXPECT_EQ(DirtyFontHandleManager::Instance(), m);
    EXPECT_TRUE(m->listening());

    vessa::Font* font = vessa::Font::GetDefault();
    ASSERT_NE(font, nullptr);
    const int rebuilds = font->rebuildCount();
    ForceRebuild(font);
    ASSERT_GT(font->rebuildCount(), rebuilds);
    EXPECT_TRUE(m->IsDirty(font));
    EXPECT_EQ(m->dirtyFonts().size(), 1u);
    player.Step(1.0 / 30);
    EXPECT_FALSE(m->IsDirty(font));

    vessa::Object::DestroyImmediate(m);
    EXPECT_EQ(DirtyFontHandleManager::Instance(), nullptr);
    auto* fresh = go->AddComponent<DirtyFontHandleManager>();
    vessa::Object::DestroyImmediate(fresh);
    ForceRebuild(
        vessa::Object::New<vessa::Font>("Other"));  // no listener left: must not reach a destroyed manager
    EXPECT_EQ(DirtyFontHandleManager::Instance(), nullptr);
}

}  // namespace
