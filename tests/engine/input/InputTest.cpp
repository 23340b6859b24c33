#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputInjector.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/player/Player.h"
#include "engine/time/Clock.h"

using namespace vessa;

namespace {

class InputTest : public ::testing::Test {
protected:
    void Step(double dt = 1.0 / 60) { player->Step(dt); }
    std::unique_ptr<Player> player = std::make_unique<Player>(std::make_unique<ManualClock>());
};

// A touch goes Began, Stationary, Moved (with its delta), Ended over successive frames and is gone
// the frame after; nothing changes before the next frame's Input phase.
TEST_F(InputTest, TouchPhasesStepFrameByFrame) {
    InputInjector::TouchBegin(3, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_EQ(t.tapCount, 1);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    InputInjector::TouchMove(3, {110, 190});
    Step(0.25);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(10, -10));
    EXPECT_NEAR(t.deltaTime, 0.25 + 1.0 / 60, 1e-4);
    InputInjector::TouchEnd(3);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(110, 190));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Events queued together are spread so that each press and release gets its own frame; moves of
// one finger in one frame merge. A press and release queued at once therefore make a full click.
TEST_F(InputTest, OneTransitionPerFrame) {
    InputInjector::MouseDown(0, {5, 5});
    InputInjector::MouseUp(0, {5, 5});
    InputInjector::TouchBegin(0, {1, 1});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);  // held back behind the release
    EXPECT_EQ(InputInjector::pendingCount(), 2u);
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);

    InputInjector::TouchMove(0, {2, 1});
    InputInjector::TouchMove(0, {4, 1});
    InputInjector::TouchEnd(0);
    Step();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// Quick taps in one place count up; a slow or distant tap starts over. With multi-touch off only
// the first finger shows.
TEST_F(InputTest, TapCountAndMultiTouch) {
    auto tap = [&](Vector2 p, double gap) {
        InputInjector::TouchBegin(0, p);
        Step(gap);
        int count = Input::GetTouch(0).tapCount;
        InputInjector::TouchEnd(0);
        Step();
        Step();
        return count;
    };
    EXPECT_EQ(tap({50, 50}, 0.05), 1);
    EXPECT_EQ(tap({52, 50}, 0.05), 2);
    EXPECT_EQ(tap({200, 50}, 0.05), 1);
    EXPECT_EQ(tap({200, 50}, 1.0), 1);

    Input::set_multiTouchEnabled(false);
    InputInjector::TouchBegin(1, {1, 1});
    InputInjector::TouchBegin(2, {2, 2});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    Input::set_multiTouchEnabled(true);
    Step();
    EXPECT_EQ(Input::touchCount(), 2);
}

// Keys, named buttons and axes follow the injected keys; the mouse axes are the frame's movement
// times 0.1; unknown names read zero.
TEST_F(InputTest, KeysButtonsAndAxes) {
    InputInjector::KeyDown(KeyCode::Return);
    InputInjector::KeyDown(KeyCode::RightArrow);
    InputInjector::MouseMove({100, 100});
    InputInjector::TypeText("hi");
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.0f);
    EXPECT_EQ(Input::inputString(), "hi");
    EXPECT_FLOAT_EQ(Input::GetAxis("NoSuchAxis"), 0.0f);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(Input::inputString().empty());
    InputInjector::KeyUp(KeyCode::Return);
    InputInjector::Scroll({0, 2});
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
}

// The on-screen keyboard opens visible with its text; the user's edits and Done / Cancel arrive in
// a frame and close it with the matching status.
TEST_F(InputTest, OnScreenKeyboard) {
    InputInjector::SetKeyboardArea(Rect(0, 0, 1920, 400));
    TouchScreenKeyboard* kb = TouchScreenKeyboard::Open("abc", TouchScreenKeyboardType::Default, true, false,
                                                        false, false, "", 5);
    EXPECT_TRUE(kb->active());
    EXPECT_TRUE(TouchScreenKeyboard::visible());
    EXPECT_EQ(TouchScreenKeyboard::area(), Rect(0, 0, 1920, 400));
    EXPECT_EQ(kb->status(), TouchScreenKeyboard::Status::Visible);
    kb->set_text("abcdefgh");
    EXPECT_EQ(kb->text(), "abcde");
    InputInjector::KeyboardText("hello");
    InputInjector::KeyboardDone();
    Step();
    EXPECT_EQ(kb->text(), "hello");
    EXPECT_TRUE(kb->active());
    Step();
    EXPECT_EQ(kb->status(), TouchScreenKeyboard::Status::Done);
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    EXPECT_EQ(TouchScreenKeyboard::area(), Rect());

    TouchScreenKeyboard::Open("x");
    InputInjector::KeyboardCancel();
    Step();
    EXPECT_EQ(kb->status(), TouchScreenKeyboard::Status::Canceled);
}

}  // namespace
