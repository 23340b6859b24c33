// The font-refresh manager: the class-wide instance and its subscription while it lives, one rebuilt
// font processed per frame (oldest first, each once), the handle and text lists with their pruning,
// and the clean-up when destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"
#include "ui/DirtyFontHandle.h"
#include "ui/DirtyFontHandleManager.h"

namespace {

using Game::Vek::DirtyFontHandle;
using Game::Vek::DirtyFontHandleManager;
using namespace vessa;

// Requests enough distinct glyphs at a large size that the 64 x 64 atlas must grow.
void ForceRebuild(Font* font) {
    std::string text;
    for (char c = 'A'; c <= 'Z'; ++c) text += c;
    font->RequestCharactersInTexture(text, 48);
}

class DirtyFontHandleManagerTest : public vessa::test::UITest {
protected:
    Text* MakeText(Font* font, int& refreshes) {
        if (!canvas) canvas = MakeCanvas();
        Text* t = MakeGraphic<Text>("text", canvas->transform());
        t->set_font(font);
        t->set_text("abc");
        t->RegisterDirtyVerticesCallback([&refreshes] { ++refreshes; });
        return t;
    }
    Canvas* canvas = nullptr;
};

// Guards the manager's life: instance and subscription while alive, a real atlas rebuild recorded
// once, and nothing recorded or held after it is destroyed.
TEST_F(DirtyFontHandleManagerTest, InstanceAndSubscription) {
    GameObject* go = GameObject::Create("Main");
    auto* m = go->AddComponent<DirtyFontHandleManager>();
    EXPECT_EQ(DirtyFontHandleManager::Instance(), m);
    EXPECT_TRUE(m->listening());
    Font* font = Object::New<Font>("Big");
    ForceRebuild(font);
    EXPECT_TRUE(m->isDirty);
    ASSERT_EQ(m->pendingFonts(), std::vector<Font*>{font});
    Step();
    EXPECT_FALSE(m->isDirty);
    EXPECT_TRUE(m->pendingFonts().empty());

    Object::DestroyImmediate(m);
    EXPECT_EQ(DirtyFontHandleManager::Instance(), nullptr);
    auto* fresh = go->AddComponent<DirtyFontHandleManager>();
    EXPECT_EQ(DirtyFontHandleManager::Instance(), fresh);
    Object::DestroyImmediate(fresh);
    ForceRebuild(Object::New<Font>("Other"));  // no listener left: must not reach a destroyed manager
    EXPECT_EQ(DirtyFontHandleManager::Instance(), nullptr);
}

// Guards the one-font-per-frame walk: fonts A and B rebuilt in one frame (A twice) refresh A's texts
// in the next frame and B's in the frame after, each once; texts of other fonts are left alone.
TEST_F(DirtyFontHandleManagerTest, OneFontPerFrameOldestFirst) {
    auto* m = GameObject::Create("Main")->AddComponent<DirtyFontHandleManager>();
    Font* A = Object::New<Font>("A");
    Font* B = Object::New<Font>("B");
    int refreshA = 0, refreshB = 0, refreshOther = 0;
    Text* ta = MakeText(A, refreshA);
    ta->gameObject()->AddComponent<DirtyFontHandle>();
    m->AddTextHandle(MakeText(B, refreshB));
    m->AddTextHandle(MakeText(Font::GetDefault(), refreshOther));
    EXPECT_EQ(m->handleCount(), 1);
    EXPECT_EQ(m->textCount(), 2);
    Step();
    refreshA = refreshB = refreshOther = 0;

    m->OnFontRebuild(A);
    m->OnFontRebuild(B);
    m->OnFontRebuild(A);
    EXPECT_EQ(m->pendingFonts(), (std::vector<Font*>{A, B}));
    Step();
    EXPECT_GT(refreshA, 0);
    EXPECT_EQ(refreshB, 0);
    EXPECT_TRUE(m->isDirty);
    refreshA = 0;
    Step();
    EXPECT_EQ(refreshA, 0) << "A was rebuilt twice but is handled once";
    EXPECT_GT(refreshB, 0);
    EXPECT_FALSE(m->isDirty);
    refreshB = 0;
    Step();
    EXPECT_EQ(refreshA + refreshB + refreshOther, 0);
}

// Guards the lists: no duplicates, handles leave while disabled, and destroyed handles and texts are
// pruned by the next walk.
TEST_F(DirtyFontHandleManagerTest, ListsAddOnceAndPruneTheDead) {
    auto* m = GameObject::Create("Main")->AddComponent<DirtyFontHandleManager>();
    Font* A = Object::New<Font>("A");
    int refreshes = 0;
    Text* t = MakeText(A, refreshes);
    auto* handle = t->gameObject()->AddComponent<DirtyFontHandle>();
    EXPECT_TRUE(handle->isFont(A));
    EXPECT_FALSE(handle->isFont(Font::GetDefault()));
    m->AddDirtyFontHandle(handle);
    m->AddTextHandle(t);
    m->AddTextHandle(t);
    EXPECT_EQ(m->handleCount(), 1);
    EXPECT_EQ(m->textCount(), 1);
    handle->set_enabled(false);
    EXPECT_EQ(m->handleCount(), 0);
    handle->set_enabled(true);
    EXPECT_EQ(m->handleCount(), 1);
    m->RemoveTextHandle(t);
    EXPECT_EQ(m->textCount(), 0);

    int other = 0;
    Text* doomed = MakeText(A, other);
    m->AddTextHandle(doomed);
    auto* doomedHandle = MakeText(A, other)->gameObject()->AddComponent<DirtyFontHandle>();
    EXPECT_EQ(m->handleCount(), 2);
    Object::DestroyImmediate(doomed->gameObject());
    m->m_handleList.emplace_back(doomedHandle);  // as if it had been registered twice
    Object::DestroyImmediate(doomedHandle->gameObject());
    m->OnFontRebuild(A);
    Step();
    EXPECT_EQ(m->textCount(), 0);
    EXPECT_EQ(m->handleCount(), 1);
    EXPECT_GT(refreshes, 0);
}

}  // namespace
