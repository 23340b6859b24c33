#include "engine/imgui/GUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/imgui/GUIDrawList.h"
#include "engine/imgui/GUILayout.h"
#include "engine/imgui/GUIUtility.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/time/Clock.h"

using namespace vessa;

namespace {

// Runs a test's drawing code as its OnGUI.
class Drawer : public Behaviour {
    VESSA_OBJECT(Drawer, Behaviour)
public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Configure(800, 600, 160, Rect());
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
        drawer = GameObject::Create("gui")->AddComponent<Drawer>();
    }
    void TearDown() override {
        player.reset();
        InputInjector::Clear();
        Screen::ResetForTests();
    }
    void Step() { player->Step(1.0 / 60); }
    // GUI points are from the top left; the injector takes screen points from the bottom left.
    static Vector2 Screen(float x, float y) { return Vector2(x, 600 - y); }

    std::unique_ptr<Player> player;
    Drawer* drawer = nullptr;
};

// A press and release over a button make it return true once, in the pass of the release; a
// press elsewhere released over it does nothing; a tap with a finger counts like a click; the draw
// list records the button where it was drawn.
TEST_F(GuiTest, ButtonClick) {
    int clicks = 0;
    drawer->draw = [&] {
        if (GUI::Button(Rect(10, 10, 100, 40), "OK")) ++clicks;
        GUI::Label(Rect(10, 60, 100, 20), "status");
    };
    Step();
    const GUIDrawCommand* button = GUIDrawList::Find(GUIDrawKind::Button, "OK");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect, Rect(10, 10, 100, 40));
    ASSERT_NE(GUIDrawList::Find(GUIDrawKind::Label, "status"), nullptr);
    EXPECT_EQ(GUIDrawList::lastFrame().size(), 2u);

    InputInjector::MouseDown(0, Screen(50, 30));
    InputInjector::MouseUp(0, Screen(50, 30));
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(GUIDrawList::Find(GUIDrawKind::Button, "OK")->active);
    Step();
    EXPECT_EQ(clicks, 1);

    InputInjector::MouseDown(0, Screen(300, 300));
    InputInjector::MouseUp(0, Screen(50, 30));
    Step();
    Step();
    EXPECT_EQ(clicks, 1);

    InputInjector::TouchBegin(0, Screen(20, 20));
    InputInjector::TouchEnd(0);
    Step();
    Step();
    EXPECT_EQ(clicks, 2);
}

// GUI.matrix scales what is drawn and where clicks land; GUI.color and depth are recorded.
TEST_F(GuiTest, MatrixScalesDrawingAndHits) {
    int clicks = 0;
    drawer->draw = [&] {
        GUIUtility::ScaleAroundPivot(Vector2(2, 2), Vector2(0, 0));
        GUI::set_color(Color::red());
        GUI::set_depth(3);
        if (GUI::Button(Rect(10, 10, 100, 40), "Big")) ++clicks;
    };
    Step();
    const GUIDrawCommand* b = GUIDrawList::Find(GUIDrawKind::Button, "Big");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect, Rect(20, 20, 200, 80));
    EXPECT_EQ(b->localRect, Rect(10, 10, 100, 40));
    EXPECT_EQ(b->color, Color::red());
    EXPECT_EQ(b->depth, 3);
    InputInjector::MouseDown(0, Screen(210, 90));  // inside only when scaled
    InputInjector::MouseUp(0, Screen(210, 90));
    Step();
    Step();
    EXPECT_EQ(clicks, 1);
}

// A window runs its function in window coordinates; pressing in its drag area and moving the mouse
// moves the window by the mouse's movement (also when the last move comes with the release); a
// button drawn before the drag area keeps its press.
TEST_F(GuiTest, WindowDrag) {
    Rect window(100, 100, 200, 150);
    int clicks = 0;
    drawer->draw = [&] {
        window = GUI::Window(0, window, [&](int) {
            if (GUI::Button(Rect(10, 30, 50, 50), "btn")) ++clicks;
            GUI::DragWindow(Rect(0, 0, 10000, 10000));
        }, "Reporter");
    };
    Step();
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Button, "btn")->rect, Rect(110, 130, 50, 50));
    InputInjector::MouseDown(0, Screen(250, 110));
    InputInjector::MouseMove(Screen(280, 150));
    InputInjector::MouseUp(0, Screen(280, 150));
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(window, Rect(130, 140, 200, 150));
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Window, "Reporter")->rect, Rect(130, 140, 200, 150));
    EXPECT_EQ(clicks, 0);

    InputInjector::MouseDown(0, Screen(150, 180));  // on the button (now at 140, 170)
    InputInjector::MouseUp(0, Screen(150, 180));
    Step();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window, Rect(130, 140, 200, 150));
}

// GUILayout places controls one after another: down an area at their measured heights, across a
// horizontal group at their measured widths; a scroll view offsets its content by the scroll.
TEST_F(GuiTest, LayoutPlacement) {
    GUIStyle big;
    big.set_fontSize(24);
    Vector2 scroll;
    drawer->draw = [&] {
        GUILayout::BeginArea(Rect(50, 40, 300, 400));
        GUILayout::Label("title", big);
        GUILayout::BeginHorizontal();
        GUILayout::Button("One");
        GUILayout::Button("Three", {GUILayout::Width(80)});
        GUILayout::EndHorizontal();
        scroll = GUILayout::BeginScrollView(scroll, {GUILayout::Height(100)});
        for (const char* row : {"a", "b", "c", "d", "e", "f", "g", "h"}) GUILayout::Label(row);
        GUILayout::EndScrollView();
        GUILayout::EndArea();
    };
    Step();  // the scroll view learns its content size
    scroll = Vector2(0, 10);
    Step();
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Label, "title")->rect, Rect(50, 40, 300, 24));
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Button, "One")->rect, Rect(50, 64, 21, 14));
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Button, "Three")->rect, Rect(71, 64, 80, 14));
    const GUIDrawCommand* view = nullptr;
    for (const auto& c : GUIDrawList::lastFrame())
        if (c.kind == GUIDrawKind::ScrollView) view = &c;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rect, Rect(50, 78, 300, 100));
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Label, "a")->rect, Rect(50, 78 - 10, 300, 14));
    EXPECT_EQ(GUIDrawList::Find(GUIDrawKind::Label, "c")->rect, Rect(50, 78 - 10 + 28, 300, 14));

    // The wheel over the view scrolls it (20 px a notch), within the content.
    InputInjector::MouseMove(Screen(100, 120));
    Step();
    InputInjector::Scroll(Vector2(0, -1));
    Step();
    Step();
    EXPECT_EQ(scroll, Vector2(0, 12));  // 8 rows of 14 = 112 high in a 100 view: at most 12
}

// A text field takes typed text while focused (after a press on it) and not before.
TEST_F(GuiTest, TextFieldTyping) {
    std::string text = "ab";
    drawer->draw = [&] { text = GUI::TextField(Rect(0, 0, 200, 30), text, 5); };
    InputInjector::TypeText("x");
    Step();
    EXPECT_EQ(text, "ab");
    InputInjector::MouseDown(0, Screen(10, 10));
    InputInjector::MouseUp(0, Screen(10, 10));
    InputInjector::TypeText("cdefg");
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(text, "abcde");
    InputInjector::KeyDown(KeyCode::Backspace);
    Step();
    EXPECT_EQ(text, "abcd");
}

}  // namespace
