// One table of timed input scripts: each row sets up script handlers, feeds injected touches, mouse
// events, frames of real time (manual clock) and application state changes, and expects the exact
// sequence of script calls. Every input action is followed by one frame (1/30 s), so each press,
// move and release is seen by its own frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventsTestSupport.h"

namespace Game::Vek::Testing {
namespace {

using vessa::InputInjector;
using vessa::Vector2;

struct Act {
    enum Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseMove,
        MouseUp,
        Wait,
        Pause,
        Focus,
        Lua
    };
    Kind kind = Wait;
    int id = 0;  // finger or mouse button
    Vector2 at;
    double seconds = 0;
    bool flag = false;
    std::string code;
};

Act Make(Act::Kind kind, int id = 0, Vector2 at = {}) {
    Act a;
    a.kind = kind;
    a.id = id;
    a.at = at;
    return a;
}
Act Down(int finger, Vector2 at) {
    return Make(Act::TouchDown, finger, at);
}
Act Move(int finger, Vector2 at) {
    return Make(Act::TouchMove, finger, at);
}
Act Up(int finger) {
    return Make(Act::TouchUp, finger);
}
Act Cancel(int finger) {
    return Make(Act::TouchCancel, finger);
}
Act MDown(Vector2 at) {
    return Make(Act::MouseDown, 0, at);
}
Act MMove(Vector2 at) {
    return Make(Act::MouseMove, 0, at);
}
Act MUp(Vector2 at) {
    return Make(Act::MouseUp, 0, at);
}
Act Hold(double seconds) {
    Act a = Make(Act::Wait);
    a.seconds = seconds;
    return a;
}
Act Frame() {
    return Hold(1.0 / 30.0);
}
Act AppPause(bool paused) {
    Act a = Make(Act::Pause);
    a.flag = paused;
    return a;
}
Act AppFocus(bool focused) {
    Act a = Make(Act::Focus);
    a.flag = focused;
    return a;
}
Act Script(std::string code) {
    Act a = Make(Act::Lua);
    a.code = std::move(code);
    return a;
}

struct Row {
    const char* name;
    std::string setup;
    std::vector<Act> input;
    std::vector<std::string> expected;
    vessa::RuntimePlatform platform = vessa::RuntimePlatform::Android;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

constexpr Vector2 C{960, 540};  // the centre of btn
constexpr Vector2 Target{1260, 540};

constexpr const char* kClick = "pool:AddEventClick(btn, function(id) rec('click', N(id)) end)\n";
constexpr const char* kPress = "pool:AddEventPress(btn, function(id, p) rec('press', N(id), p) end)\n";
constexpr const char* kLong = "pool:AddEventLongClick(btn, 0.5, function(id) rec('long', N(id)) end)\n";
constexpr const char* kLongUp = "pool:AddEventLongUpClick(btn, 0.5, function(id) rec('longup', N(id)) end)\n";
constexpr const char* kDrag =
    "pool:AddEventDragStart(btn, function(id) rec('dragstart', N(id)) end)\n"
    "pool:AddEventDrag(btn, function(id, dx, dy) rec('drag', N(id), dx, dy) end)\n"
    "pool:AddEventDragEnd(btn, function(id) rec('dragend', N(id)) end)\n";

std::string S(std::initializer_list<const char*> parts) {
    std::string s;
    for (const char* p : parts) s += p;
    return s;
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // A tap: press and release, then the click of the same press.
        {"Tap", S({kPress, kClick}), {Down(0, C), Up(0)}, {"press btn true", "press btn false", "click btn"}},
        // Two quick taps: two clicks, and the double click after the second.
        {"DoubleTap",
         S({kClick,
            "EventTriggerListener.Get(pool:GetGameObjectLazy(btn)).onDoubleClick = function(go) "
            "rec('double', go) end"}),
         {Down(0, C), Up(0), Down(0, C), Up(0)},
         {"click btn", "click btn", "double btn"}},
        // Held past the hold time: the long click fires once, while still pressed; the release still
        // clicks. A second press fires once more.
        {"LongClickOncePerPress",
         S({kPress, kLong, kClick}),
         {Down(0, C), Hold(1.0), Up(0), Frame(), Down(0, C), Hold(0.7), Up(0)},
         {"press btn true", "long btn", "press btn false", "click btn", "press btn true", "long btn",
          "press btn false", "click btn"}},
        {"ShortPressNoLongClick",
         S({kPress, kLong, kClick}),
         {Down(0, C), Hold(0.3), Up(0)},
         {"press btn true", "press btn false", "click btn"}},
        // A release after the long-up time: the long-up click (pointer up) before the click.
        {"LongUpClick", S({kLongUp, kClick}), {Down(0, C), Hold(0.6), Up(0)}, {"longup btn", "click btn"}},
        {"QuickReleaseNoLongUp", S({kLongUp, kClick}), {Down(0, C), Hold(0.2), Up(0)}, {"click btn"}},
        // A press made while no long-up handler was set is not measured against an older press.
        {"LongUpOnlyAgainstItsOwnPress",
         S({kLongUp, kClick}),
         {Down(0, C), Up(0), Script("pool:AddEventLongUpClick(btn, 0.5, nil)"), Hold(1.0), Down(0, C),
          Script(kLongUp), Up(0)},
         {"click btn", "click btn"}},
        // Past the drag threshold: drag start and the first move in one frame, then a move by its own
        // delta, the end; the release that ends a drag is no click.
        {"DragStartDragEnd",
         S({kClick, kDrag}),
         {Down(0, C), Move(0, C + Vector2(20, 0)), Move(0, C + Vector2(30, -5)), Up(0)},
         {"dragstart btn", "drag btn 20 0", "drag btn 10 -5", "dragend btn"}},
        // A drag movement cancels a pending long click.
        {"DragCancelsLongClick",
         S({kLong, kDrag}),
         {Down(0, C), Hold(0.1), Move(0, C + Vector2(20, 0)), Hold(0.8), Up(0)},
         {"dragstart btn", "drag btn 20 0", "dragend btn"}},
        // A drag from btn (not registered) released over target: the drop handler gets the dragged
        // object's id, registered by then.
        {"DropWithTheOtherObject",
         "EventTriggerListener.Get(pool:GetGameObjectLazy(btn))\n"
         "pool:RemoveGameObjectByID(btn); names[btn] = nil\n"
         "pool:AddEventDrop(target, function(id, d)\n"
         "  rec('drop', N(id), pool:IsValid(d), pool:GetGameObjectLazy(d).name) end)",
         {Down(1, C), Move(1, Target), Up(1)},
         {"drop target true btn"}},
        // Release-skill mode: the one finger's phases as 0, 1 (with its delta), 3 and 4; a stationary
        // frame sends nothing.
        {"TouchPhases",
         "fsem.onTouch = function(...) rec('touch', ...) end\nfsem:SetReleaseSkillCheck(true)",
         {Down(0, {100, 200}), Move(0, {110, 200}), Frame(), Up(0), Frame(), Down(1, {300, 400}), Cancel(1)},
         {"touch 0 100 200", "touch 1 110 200 10 0", "touch 3 110 200", "touch 0 300 400",
          "touch 4 300 400"}},
        // Switching release-skill mode on reports the finger already down as a began touch.
        {"ReleaseSkillReportsHeldFinger",
         "fsem.onTouch = function(...) rec('touch', ...) end",
         {Down(0, {100, 200}), Frame(), Script("fsem:SetReleaseSkillCheck(true)"), Move(0, {100, 210})},
         {"touch 0 100 200", "touch 1 100 210 0 10"}},
        // The same with the mouse off the touch platforms: down, held move (the mouse axes), up.
        {"MousePhases",
         "fsem.onTouch = function(...) rec('touch', ...) end\nfsem:SetReleaseSkillCheck(true)",
         {MDown({50, 60}), MMove({70, 60}), MUp({70, 60})},
         {"touch 0 50 60", "touch 1 70 60 2 0", "touch 3 70 60"},
         vessa::RuntimePlatform::WindowsPlayer},
        // A release on the layer is a click at the release position, also after a rotating drag.
        {"LayerClickAndRotate",
         "fsem.onClick = function(x, y) rec('layerclick', x, y) end\n"
         "fsem.onRotate = function(dx, dy) rec('rotate', dx, dy) end",
         {Down(0, {100, 200}), Move(0, {112, 195}), Up(0)},
         {"rotate 12 -5", "layerclick 112 195"}},
        // Two fingers moving apart horizontally zoom with negative dx, whichever finger moves.
        {"TwoFingersApartZoomOut",
         "fsem.onZoom = function(dx, dy) rec('zoom', dx, dy) end",
         {Down(0, {800, 540}), Down(1, {1100, 540}), Move(0, {780, 540}), Move(1, {1120, 540}), Up(0), Up(1)},
         {"zoom -20 0", "zoom -20 0"}},
        // An on-screen control held but its finger not named: neither rotation nor touch calls.
        {"OptionPressWithoutFinger",
         "fsem.onRotate = function(dx, dy) rec('rotate', dx, dy) end\n"
         "fsem.onTouch = function(...) rec('touch', ...) end\nfsem:SetOptionPress(true)",
         {Down(0, {100, 200}), Down(1, {400, 200}), Move(0, {120, 200}),
          Script("fsem:SetReleaseSkillCheck(true)"), Move(0, {140, 200}),
          Script("fsem:SetReleaseSkillCheck(false)"), Up(0), Up(1)},
         {}},
        // The mouse: hover in and out, press and click.
        {"MouseHoverPressClick",
         S({kPress, kClick,
            "EventTriggerListener.Get(pool:GetGameObjectLazy(btn)).onHover = function(go, on) rec('hover', "
            "go, on) end"}),
         {MMove(C), MDown(C), MUp(C), MMove({100, 100})},
         {"hover btn true", "press btn true", "press btn false", "click btn", "hover btn false"},
         vessa::RuntimePlatform::WindowsPlayer},
        // Application pause and focus reach the forwarder's class-wide functions.
        {"AppPauseAndFocus",
         "pool:AddComponent(mainId, 'AppStateHelper')\n"
         "Game.Vek.AppStateHelper.onApplicationPause = function(p) rec('pause', p) end\n"
         "Game.Vek.AppStateHelper.onApplicationFocus = function(f) rec('focus', f) end",
         {AppPause(true), AppPause(false), AppFocus(false), AppFocus(true)},
         {"pause true", "pause false", "focus false", "focus true"}},
        // ... and a lifecycle listener's slots, with `current` set during the call.
        {"AppPauseAndFocusOnLifecycleListener",
         "local L = Game.Vek.ZtActiveEventListener\n"
         "local z = L.Get(pool:GetGameObjectLazy(mainId))\n"
         "z.onAppPause = function(p) rec('ztpause', p, L.current == z) end\n"
         "z.onAppFocus = function(f) rec('ztfocus', f, L.current == z) end",
         {AppPause(true), AppFocus(false), Script("rec('after', Game.Vek.ZtActiveEventListener.current)")},
         {"ztpause true true", "ztfocus false true", "after nil"}},
    };
    return rows;
}

class InputScriptTable : public EventsTest, public ::testing::WithParamInterface<Row> {};

// Guards against every fault the rows name: wrong or missing script calls, calls in the wrong
// order, calls with the object instead of its id, a long click firing twice or after the release,
// a long-up click measured against an old press, a click after a drag, a wrong drop partner, wrong
// touch phase numbers, a zoom sign that depends on the finger, and lost application events.
TEST_P(InputScriptTable, GivesTheExpectedScriptCalls) {
    const Row& row = GetParam();
    vessa::Application::set_platform(row.platform);
    EventsVm& lua = vm();
    lua.Run(row.setup);
    for (const Act& a : row.input) {
        switch (a.kind) {
            case Act::TouchDown:
                InputInjector::TouchBegin(a.id, a.at);
                break;
            case Act::TouchMove:
                InputInjector::TouchMove(a.id, a.at);
                break;
            case Act::TouchUp:
                InputInjector::TouchEnd(a.id);
                break;
            case Act::TouchCancel:
                InputInjector::TouchCancel(a.id);
                break;
            case Act::MouseDown:
                InputInjector::MouseDown(a.id, a.at);
                break;
            case Act::MouseMove:
                InputInjector::MouseMove(a.at);
                break;
            case Act::MouseUp:
                InputInjector::MouseUp(a.id, a.at);
                break;
            case Act::Wait:
                Wait(a.seconds);
                continue;
            case Act::Pause:
                player_->world().BroadcastApplicationPause(a.flag);
                continue;
            case Act::Focus:
                player_->world().BroadcastApplicationFocus(a.flag);
                continue;
            case Act::Lua:
                lua.Run(a.code);
                continue;
        }
        Step();
    }
    Step();
    EXPECT_EQ(lua.Calls(), row.expected);
    // No timer step is left behind once every pointer is up.
    EXPECT_EQ(UIUpdateHelper::Instance()->count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, InputScriptTable, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Game::Vek::Testing
