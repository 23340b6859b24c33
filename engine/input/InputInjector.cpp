#include "engine/input/InputInjector.h"

#include <algorithm>
#include <deque>
#include <set>

#include "engine/input/FrameHooks.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {

using detail::State;

// Quick taps near each other count up, as a phone reports double taps.
constexpr double kTapInterval = 0.3;
constexpr float kTapSlop = 40.0f;

enum class Kind {
    TouchBegin, TouchMove, TouchEnd, TouchEndHere, TouchCancel,
    MouseDown, MouseUp, MouseUpHere, MouseMove, Scroll,
    KeyDown, KeyUp, Text,
    KbText, KbDone, KbCancel, KbLostFocus,
};

struct Event {
    Kind kind;
    int id = 0;  // finger, mouse button or key code
    Vector2 pos;
    std::string text;
};

std::deque<Event>& Queue() {
    static std::deque<Event> q;
    return q;
}

FrameHooks& Hooks() {
    static FrameHooks hooks([](Player& p) { p.AddHook(PlayerPhase::Input, [] { InputInjector::ApplyFrame(); }, -1000); },
                            [] {
                                State() = detail::InputState{};
                                Queue().clear();
                            });
    return hooks;
}

Event Ev(Kind kind, int id, const Vector2& pos, std::string text = {}) {
    Event e;
    e.kind = kind;
    e.id = id;
    e.pos = pos;
    e.text = std::move(text);
    return e;
}

void Push(Event e) {
    Hooks().Ensure();
    Queue().push_back(std::move(e));
}

bool IsTouch(Kind k) { return k <= Kind::TouchCancel; }
bool IsMouseMove(Kind k) { return k == Kind::MouseMove; }
bool IsMouseButton(Kind k) { return k == Kind::MouseDown || k == Kind::MouseUp || k == Kind::MouseUpHere; }
bool IsKey(Kind k) { return k == Kind::KeyDown || k == Kind::KeyUp; }
bool IsKeyboard(Kind k) { return k >= Kind::KbText; }

// What already changed in the frame being assembled.
struct FrameLog {
    std::map<int, Kind> fingers;  // last event per finger
    bool mouseButton = false;
    std::set<int> keys;
    bool keyboard = false;

    bool Admits(const Event& e) const {
        if (IsTouch(e.kind)) {
            auto it = fingers.find(e.id);
            return it == fingers.end() || (it->second == Kind::TouchMove && e.kind == Kind::TouchMove);
        }
        if (IsMouseButton(e.kind) || IsMouseMove(e.kind)) return !mouseButton;
        if (IsKey(e.kind)) return !keys.count(e.id);
        if (IsKeyboard(e.kind)) return !keyboard;
        return true;  // scroll and text add up
    }
    void Note(const Event& e) {
        if (IsTouch(e.kind)) fingers[e.id] = e.kind;
        if (IsMouseButton(e.kind)) mouseButton = true;
        if (IsKey(e.kind)) keys.insert(e.id);
        if (IsKeyboard(e.kind)) keyboard = true;
    }
};

void ChangeFinger(detail::FingerRecord& f, TouchPhase phase, const Vector2& pos, double now) {
    f.touch.deltaPosition = f.touch.deltaPosition + (pos - f.touch.position);
    f.touch.position = pos;
    f.touch.rawPosition = pos;
    f.touch.phase = phase;
    f.touch.deltaTime = static_cast<float>(now - f.lastChange);
    f.lastChange = now;
}

void ApplyTouch(const Event& e, double now) {
    auto& s = State();
    auto it = s.fingers.find(e.id);
    bool live = it != s.fingers.end() && it->second.touch.phase != TouchPhase::Ended &&
                it->second.touch.phase != TouchPhase::Canceled;
    switch (e.kind) {
        case Kind::TouchBegin: {
            if (live) {  // a finger cannot land twice: treat it as a move
                ChangeFinger(it->second, TouchPhase::Moved, e.pos, now);
                return;
            }
            detail::FingerRecord f;
            f.touch.fingerId = e.id;
            f.touch.position = f.touch.rawPosition = e.pos;
            f.touch.phase = TouchPhase::Began;
            bool near = Vector2::Distance(e.pos, s.lastTapPos) <= kTapSlop;
            f.touch.tapCount = (now - s.lastTapTime <= kTapInterval && near) ? s.lastTapCount + 1 : 1;
            f.lastChange = now;
            f.order = s.nextOrder++;
            s.fingers[e.id] = f;
            return;
        }
        case Kind::TouchMove:
            if (!live) return Debug::LogWarning("Touch move for finger " + std::to_string(e.id) + " that is not down");
            ChangeFinger(it->second, TouchPhase::Moved, e.pos, now);
            return;
        case Kind::TouchEnd:
        case Kind::TouchEndHere:
        case Kind::TouchCancel: {
            if (!live) return Debug::LogWarning("Touch end for finger " + std::to_string(e.id) + " that is not down");
            Vector2 pos = e.kind == Kind::TouchEnd ? e.pos : it->second.touch.position;
            bool cancel = e.kind == Kind::TouchCancel;
            ChangeFinger(it->second, cancel ? TouchPhase::Canceled : TouchPhase::Ended, pos, now);
            if (cancel) {
                s.lastTapCount = 0;
            } else {
                s.lastTapTime = now;
                s.lastTapPos = pos;
                s.lastTapCount = it->second.touch.tapCount;
            }
            return;
        }
        default:
            return;
    }
}

void ApplyEvent(const Event& e, double now) {
    auto& s = State();
    if (IsTouch(e.kind)) return ApplyTouch(e, now);
    bool validButton = e.id >= 0 && e.id < detail::InputState::kMouseButtons;
    switch (e.kind) {
        case Kind::MouseDown:
            s.mousePos = e.pos;
            if (validButton && !s.held[e.id]) s.held[e.id] = s.down[e.id] = true;
            break;
        case Kind::MouseUp:
        case Kind::MouseUpHere:
            if (e.kind == Kind::MouseUp) s.mousePos = e.pos;
            if (validButton && s.held[e.id]) {
                s.held[e.id] = false;
                s.up[e.id] = true;
            }
            break;
        case Kind::MouseMove:
            s.mousePos = e.pos;
            break;
        case Kind::Scroll:
            s.scroll = s.scroll + e.pos;
            break;
        case Kind::KeyDown:
            if (s.keysHeld.insert(e.id).second) s.keysDown.insert(e.id);
            break;
        case Kind::KeyUp:
            if (s.keysHeld.erase(e.id)) s.keysUp.insert(e.id);
            break;
        case Kind::Text:
            s.typed += e.text;
            break;
        case Kind::KbText:
            if (s.kbActive) s.kbText = e.text;
            break;
        case Kind::KbDone:
        case Kind::KbCancel:
        case Kind::KbLostFocus:
            if (!s.kbActive) break;
            s.kbActive = false;
            s.kbStatus = static_cast<int>(e.kind == Kind::KbDone     ? TouchScreenKeyboard::Status::Done
                                          : e.kind == Kind::KbCancel ? TouchScreenKeyboard::Status::Canceled
                                                                     : TouchScreenKeyboard::Status::LostFocus);
            break;
        default:
            break;
    }
}

}  // namespace

void InputInjector::TouchBegin(int fingerId, const Vector2& position) { Push(Ev(Kind::TouchBegin, fingerId, position)); }
void InputInjector::TouchMove(int fingerId, const Vector2& position) { Push(Ev(Kind::TouchMove, fingerId, position)); }
void InputInjector::TouchEnd(int fingerId) { Push(Ev(Kind::TouchEndHere, fingerId, {})); }
void InputInjector::TouchEnd(int fingerId, const Vector2& position) { Push(Ev(Kind::TouchEnd, fingerId, position)); }
void InputInjector::TouchCancel(int fingerId) { Push(Ev(Kind::TouchCancel, fingerId, {})); }
void InputInjector::MouseDown(int button, const Vector2& position) { Push(Ev(Kind::MouseDown, button, position)); }
void InputInjector::MouseUp(int button, const Vector2& position) { Push(Ev(Kind::MouseUp, button, position)); }
void InputInjector::MouseUp(int button) { Push(Ev(Kind::MouseUpHere, button, {})); }
void InputInjector::MouseMove(const Vector2& position) { Push(Ev(Kind::MouseMove, 0, position)); }
void InputInjector::Scroll(const Vector2& delta) { Push(Ev(Kind::Scroll, 0, delta)); }
void InputInjector::KeyDown(KeyCode key) { Push(Ev(Kind::KeyDown, static_cast<int>(key), {})); }
void InputInjector::KeyUp(KeyCode key) { Push(Ev(Kind::KeyUp, static_cast<int>(key), {})); }
void InputInjector::TypeText(const std::string& text) { Push(Ev(Kind::Text, 0, {}, text)); }
void InputInjector::KeyboardText(const std::string& text) { Push(Ev(Kind::KbText, 0, {}, text)); }
void InputInjector::KeyboardDone() { Push(Ev(Kind::KbDone, 0, {})); }
void InputInjector::KeyboardCancel() { Push(Ev(Kind::KbCancel, 0, {})); }
void InputInjector::KeyboardLostFocus() { Push(Ev(Kind::KbLostFocus, 0, {})); }
void InputInjector::SetKeyboardArea(const Rect& area) { State().kbArea = area; }

size_t InputInjector::pendingCount() { return Queue().size(); }
void InputInjector::Clear() { Queue().clear(); }

void InputInjector::ApplyFrame() {
    auto& s = State();
    double now = Time::realtimeSinceStartupAsDouble();

    // Last frame's ended touches go; the rest stand still unless an event moves them.
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        Touch& t = it->second.touch;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            it = s.fingers.erase(it);
            continue;
        }
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
        t.deltaTime = static_cast<float>(now - it->second.lastChange);
        ++it;
    }
    for (int i = 0; i < detail::InputState::kMouseButtons; ++i) s.down[i] = s.up[i] = false;
    s.keysDown.clear();
    s.keysUp.clear();
    s.typed.clear();
    s.scroll = Vector2::zero();

    FrameLog log;
    auto& q = Queue();
    while (!q.empty() && log.Admits(q.front())) {
        Event e = std::move(q.front());
        q.pop_front();
        log.Note(e);
        ApplyEvent(e, now);
    }

    s.mouseDelta = s.mousePos - s.mousePrev;
    s.mousePrev = s.mousePos;

    std::vector<const detail::FingerRecord*> live;
    for (auto& [id, f] : s.fingers) live.push_back(&f);
    std::sort(live.begin(), live.end(), [](auto* a, auto* b) { return a->order < b->order; });
    s.touches.clear();
    for (auto* f : live) {
        s.touches.push_back(f->touch);
        if (!s.multiTouch) break;
    }
}

}  // namespace vessa
