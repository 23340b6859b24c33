#include "engine/input/Input.h"

#include <string>

#include "engine/input/InputState.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace detail {
InputState& State() {
    static InputState s;
    return s;
}
}  // namespace detail

namespace {

using detail::State;

bool Held(KeyCode k) { return State().keysHeld.count(static_cast<int>(k)) > 0; }
bool Down(KeyCode k) { return State().keysDown.count(static_cast<int>(k)) > 0; }
bool Up(KeyCode k) { return State().keysUp.count(static_cast<int>(k)) > 0; }

struct ButtonDef {
    std::string_view name;
    KeyCode keys[2];
    int mouse;  // -1 when none
};

constexpr ButtonDef kButtons[] = {
    {"Submit", {KeyCode::Return, KeyCode::KeypadEnter}, -1},
    {"Cancel", {KeyCode::Escape, KeyCode::None}, -1},
    {"Jump", {KeyCode::Space, KeyCode::None}, -1},
    {"Fire1", {KeyCode::LeftControl, KeyCode::None}, 0},
    {"Fire2", {KeyCode::LeftAlt, KeyCode::None}, 1},
    {"Fire3", {KeyCode::LeftShift, KeyCode::None}, 2},
};

const ButtonDef* FindButton(std::string_view name) {
    for (const auto& b : kButtons)
        if (b.name == name) return &b;
    Debug::LogError("Input button " + std::string(name) + " is not defined");
    return nullptr;
}

template <class KeyTest, class MouseTest>
bool ButtonState(std::string_view name, KeyTest key, MouseTest mouse) {
    const ButtonDef* b = FindButton(name);
    if (!b) return false;
    for (KeyCode k : b->keys)
        if (k != KeyCode::None && key(k)) return true;
    return b->mouse >= 0 && mouse(b->mouse);
}

float KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    float v = 0;
    if (Held(neg1) || Held(neg2)) v -= 1;
    if (Held(pos1) || Held(pos2)) v += 1;
    return v;
}

bool ValidButton(int b) { return b >= 0 && b < detail::InputState::kMouseButtons; }

}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    auto& t = State().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Debug::LogError("Index out of bounds in Input::GetTouch: " + std::to_string(index));
        return Touch{};
    }
    return t[index];
}

const std::vector<Touch>& Input::touches() { return State().touches; }
bool Input::multiTouchEnabled() { return State().multiTouch; }
void Input::set_multiTouchEnabled(bool on) { State().multiTouch = on; }
bool Input::simulateMouseWithTouches() { return State().simulateMouse; }
void Input::set_simulateMouseWithTouches(bool on) { State().simulateMouse = on; }

bool Input::GetMouseButton(int b) { return ValidButton(b) && State().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && State().down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && State().up[b]; }
Vector3 Input::mousePosition() { return Vector3(State().mousePos.x, State().mousePos.y, 0); }
Vector2 Input::mouseScrollDelta() { return State().scroll; }

bool Input::GetKey(KeyCode key) {
    int k = static_cast<int>(key);
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6) return GetMouseButton(k - static_cast<int>(KeyCode::Mouse0));
    return Held(key);
}
bool Input::GetKeyDown(KeyCode key) {
    int k = static_cast<int>(key);
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6)
        return GetMouseButtonDown(k - static_cast<int>(KeyCode::Mouse0));
    return Down(key);
}
bool Input::GetKeyUp(KeyCode key) {
    int k = static_cast<int>(key);
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6) return GetMouseButtonUp(k - static_cast<int>(KeyCode::Mouse0));
    return Up(key);
}

bool Input::anyKey() {
    auto& s = State();
    if (!s.keysHeld.empty()) return true;
    for (bool h : s.held)
        if (h) return true;
    return false;
}

bool Input::anyKeyDown() {
    auto& s = State();
    if (!s.keysDown.empty()) return true;
    for (bool d : s.down)
        if (d) return true;
    return false;
}

const std::string& Input::inputString() { return State().typed; }

float Input::GetAxisRaw(std::string_view name) {
    auto& s = State();
    if (name == "Horizontal") return KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    if (name == "Vertical") return KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
    if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
    if (name == "Mouse ScrollWheel") return s.scroll.y * 0.1f;
    Debug::LogError("Input axis " + std::string(name) + " is not defined");
    return 0;
}

// No smoothing: a headless engine has no analogue sticks, and tests want exact values.
float Input::GetAxis(std::string_view name) { return GetAxisRaw(name); }

bool Input::GetButton(std::string_view name) {
    return ButtonState(name, Held, [](int b) { return State().held[b]; });
}
bool Input::GetButtonDown(std::string_view name) {
    return ButtonState(name, Down, [](int b) { return State().down[b]; });
}
bool Input::GetButtonUp(std::string_view name) {
    return ButtonState(name, Up, [](int b) { return State().up[b]; });
}

void Input::ResetInputAxes() {
    auto& s = State();
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    for (int i = 0; i < detail::InputState::kMouseButtons; ++i) s.held[i] = s.down[i] = s.up[i] = false;
    s.mouseDelta = Vector2::zero();
    s.scroll = Vector2::zero();
}

}  // namespace vessa
