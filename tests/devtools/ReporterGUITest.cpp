#include "devtools/ReporterGUI.h"

#include <gtest/gtest.h>

#include "devtools/LogViewer.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "tests/devtools/DevToolsTestSupport.h"

using namespace vessa;
using devtoolstest::Drawn;
using devtoolstest::kScreenH;

namespace {

class ReporterGUITest : public devtoolstest::OverlayTest {
protected:
    GameObject* LoadViewer() {
        auto* tmpl = Resources::Load<GameObjectTemplate>("BaseRes/Reporter");
        EXPECT_NE(tmpl, nullptr);
        return tmpl ? tmpl->Instantiate() : nullptr;
    }
    static bool Has(GUIDrawKind kind, std::string_view text) { return GUIDrawList::Find(kind, text) != nullptr; }
};

// The built-in template carries the viewer and its control window. Collapsed, one "展开" button at
// (10, 50); opened, the window "Reporter" with "日志", "收起" and "隐藏" at their window-relative
// places; "日志" hands the screen to the viewer's list (and its "关闭" gives it back), "收起"
// collapses, "隐藏" deactivates the viewer's object. Guards against buttons at the wrong places or
// wired to the wrong action, and the control window drawing over the open list.
TEST_F(ReporterGUITest, ControlWindowButtons) {
    GameObject* go = LoadViewer();
    ASSERT_NE(go, nullptr);
    auto* gui = go->GetComponent<ReporterGUI>();
    ASSERT_NE(gui, nullptr);
    ASSERT_EQ(gui->reporter(), LogViewer::Instance());
    Step();
    const GUIDrawCommand* open = GUIDrawList::Find(GUIDrawKind::Button, "展开");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->rect, Rect(10, 50, 50, 50));

    ASSERT_TRUE(ClickButton("展开"));
    EXPECT_TRUE(gui->isopen);
    Step();
    ASSERT_TRUE(Has(GUIDrawKind::Window, "Reporter"));
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Button, "日志")->rect, Rect(20, 80, 50, 50));
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Button, "收起")->rect, Rect(80, 80, 50, 50));
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Button, "隐藏")->rect, Rect(20, 140, 50, 50));

    ASSERT_TRUE(ClickButton("日志"));
    EXPECT_TRUE(gui->reporter()->show());
    Step();
    EXPECT_FALSE(Has(GUIDrawKind::Window, "Reporter"));
    ASSERT_TRUE(ClickButton("关闭"));
    Step();
    EXPECT_TRUE(Has(GUIDrawKind::Window, "Reporter"));

    ASSERT_TRUE(ClickButton("收起"));
    EXPECT_FALSE(gui->isopen);
    Step();
    EXPECT_TRUE(Has(GUIDrawKind::Button, "展开"));

    ASSERT_TRUE(ClickButton("展开"));
    Step();
    ASSERT_TRUE(ClickButton("隐藏"));
    EXPECT_FALSE(go->activeSelf());
    Step();
    EXPECT_TRUE(GUIDrawList::lastFrame().empty());
}

// Dragging the open window moves it, and the collapsed button then sits at the moved corner.
// Guards against the returned window rectangle being dropped.
TEST_F(ReporterGUITest, DraggedWindowKeepsItsPlace) {
    GameObject* go = LoadViewer();
    auto* gui = go->GetComponent<ReporterGUI>();
    gui->isopen = true;
    Step();
    InputInjector::MouseDown(0, Vector2(100, kScreenH - 180));  // inside the window, on no button
    InputInjector::MouseMove(Vector2(140, kScreenH - 200));
    InputInjector::MouseUp(0, Vector2(140, kScreenH - 200));
    Steps(3);
    EXPECT_EQ(gui->showBtnRect, Rect(50, 70, 150, 150));
    gui->isopen = false;
    Step();
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Button, "展开")->rect, Rect(50, 70, 50, 50));
}

// The viewer keeps the newest main-thread log lines, at most kMaxLines, and lists them while
// shown. Guards against an unbounded list and lines lost after the first.
TEST_F(ReporterGUITest, ViewerKeepsRecentLines) {
    LoadViewer();
    LogViewer* viewer = LogViewer::Instance();
    ASSERT_NE(viewer, nullptr);
    viewer->Clear();
    const bool wasOn = Logger::IsStderrEnabled();
    Logger::SetStderrEnabled(false);  // the callbacks still see every line
    for (size_t i = 0; i < LogViewer::kMaxLines + 10; ++i) Debug::Log("line " + std::to_string(i));
    Logger::SetStderrEnabled(wasOn);
    ASSERT_EQ(viewer->lines().size(), LogViewer::kMaxLines);
    EXPECT_EQ(viewer->lines().front().text, "line 10");
    viewer->ShowLogs();
    Step();
    EXPECT_EQ(Drawn(GUIDrawKind::Label, "line ").size(), LogViewer::kMaxLines);
}

}  // namespace
