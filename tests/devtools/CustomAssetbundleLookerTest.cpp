#include "devtools/CustomAssetbundleLooker.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/devtools/DevToolsTestSupport.h"

using namespace vessa;
using devtoolstest::Drawn;
using Game::Vek::CustomAssetbundleLooker;

namespace {

class CustomAssetbundleLookerTest : public devtoolstest::OverlayTest {};

// The window is created hidden on its own persistent object; ShowOrHide alternates, and each show
// lays the window out for the current screen (1920 x 1080 gives (80, 30, 1820, 1030)). Guards
// against a window shown from the start, or one keeping the area of an earlier screen size.
TEST_F(CustomAssetbundleLookerTest, ShowOrHideAlternatesAndRecomputesTheArea) {
    CustomAssetbundleLooker* looker = CustomAssetbundleLooker::Instance();
    ASSERT_NE(looker, nullptr);
    EXPECT_EQ(CustomAssetbundleLooker::Instance(), looker);
    GameObject* go = looker->gameObject();
    EXPECT_EQ(go->name(), "CustomAssetbundleLooker");
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->scene(), World::Current()->dontDestroyScene());

    Screen::Configure(1280, 720, 160, Rect());
    looker->ShowOrHide();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(looker->window, Rect(80, 30, 1180, 670));
    looker->ShowOrHide();
    EXPECT_FALSE(go->activeSelf());
    Screen::Configure(1920, 1080, 160, Rect());
    looker->ShowOrHide();
    EXPECT_EQ(looker->window, Rect(80, 30, 1820, 1030));
    Step();
    EXPECT_NE(GUIDrawList::Find(GUIDrawKind::Button, "MemoryAssetbundleInfos"), nullptr);
    EXPECT_NE(GUIDrawList::Find(GUIDrawKind::Label, "Current Memory Assetbundle Infos:0"), nullptr);
}

// 250 recorded names page as 100, 100, 50 and then an empty page under "Next"; "Pre" on page 0
// stays there; a name recorded twice keeps its first record. Guards against off-by-one paging, a
// negative page, and later records overwriting the first.
TEST_F(CustomAssetbundleLookerTest, RecordedLoadsPageByHundred) {
    CustomAssetbundleLooker* looker = CustomAssetbundleLooker::Instance();
    for (int i = 0; i < 250; ++i) looker->AddLoadedBundleName("ab" + std::to_string(i), i, "scene", 3);
    looker->AddLoadedBundleName("ab7", 99, "other", 9);
    ASSERT_EQ(looker->m_loadedAbNames.size(), 250u);
    const auto& first = looker->m_loadedAbInfos.at("ab7");
    EXPECT_EQ(first.sceneID, 7);
    EXPECT_EQ(first.sceneResName, "scene");
    EXPECT_EQ(first.sort, 8);

    looker->ShowOrHide();
    Step();
    ASSERT_TRUE(ClickButton("RecordLoadedAssetbundle"));
    EXPECT_EQ(looker->showMode, 1);
    EXPECT_NE(GUIDrawList::Find(GUIDrawKind::Label, "RecordLoaded Assetbundle Names:250"), nullptr);
    EXPECT_NE(GUIDrawList::Find(GUIDrawKind::Label, "ab0"), nullptr);

    struct Case {
        const char* button;
        int page;
        size_t rows;
    };
    const Case cases[] = {{"Pre", 0, 100}, {"Next", 1, 100}, {"Next", 2, 50}, {"Next", 3, 0}, {"Pre", 2, 50}};
    EXPECT_EQ(Drawn(GUIDrawKind::Label, "sid:").size(), 100u);
    for (const Case& c : cases) {
        ASSERT_TRUE(ClickButton(c.button)) << c.button;
        Step();
        EXPECT_EQ(looker->page, c.page) << c.button;
        EXPECT_EQ(Drawn(GUIDrawKind::Label, "sid:").size(), c.rows) << "page " << c.page;
    }
    EXPECT_NE(GUIDrawList::Find(GUIDrawKind::Label, "ab200"), nullptr);

    ASSERT_TRUE(ClickButton("Hide/Show GUI"));
    Step();
    EXPECT_TRUE(Drawn(GUIDrawKind::Label, "sid:").empty());
}

// The colour buttons set the text colour of their own style, and the memory view lists entries
// with "(base)" for names of the base snapshot and "(new)" otherwise. Guards against the two
// styles being swapped.
TEST_F(CustomAssetbundleLookerTest, ColourButtonsAndEntryMarks) {
    CustomAssetbundleLooker* looker = CustomAssetbundleLooker::Instance();
    looker->m_loadedList = {{"ui_main", 2, false}, {"fx", 1, true}};
    looker->m_nameList = {"ui_main"};
    looker->ShowOrHide();
    Step();
    auto blue = Drawn(GUIDrawKind::Button, "Blue");
    ASSERT_EQ(blue.size(), 2u);  // one for each style: base row first
    Click(blue[1].rect.x + 5, blue[1].rect.y + 5);
    EXPECT_EQ(looker->col_new.normal.textColor, Color::blue());
    EXPECT_EQ(looker->col_base.normal.textColor, Color::black());
    Step();
    const GUIDrawCommand* base = GUIDrawList::Find(GUIDrawKind::Label, "(base)ui_main 2 False");
    const GUIDrawCommand* fresh = GUIDrawList::Find(GUIDrawKind::Label, "(new)fx 1 True");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(base->style.normal.textColor, Color::black());
    EXPECT_EQ(fresh->style.normal.textColor, Color::blue());
}

}  // namespace
