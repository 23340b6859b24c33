// The input event of the current immediate-mode GUI pass. The engine runs one OnGUI pass per
// frame, so a frame's pass carries that frame's most important input: a mouse (or first touch)
// press or release, else a drag, a move, typed keys, a scroll, or otherwise a repaint. Positions
// are GUI pixels: origin at the top left of the screen, y down. A control that takes the event
// calls Use(), and later controls see it as Used.
#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace vessa {

enum class EventType {
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    Used = 12,
};

class Event {
public:
    static Event* current();

    EventType type() const { return type_; }
    void set_type(EventType t) { type_ = t; }
    // The type before a control used the event.
    EventType rawType() const { return rawType_; }
    Vector2 mousePosition() const { return mousePosition_; }
    void set_mousePosition(const Vector2& p) { mousePosition_ = p; }
    // Pointer movement of this frame (drags, and presses and releases that came with a move).
    Vector2 delta() const { return delta_; }
    int button() const { return button_; }
    int clickCount() const { return clickCount_; }
    KeyCode keyCode() const { return keyCode_; }
    const std::string& characters() const { return characters_; }
    bool isMouse() const;
    bool isKey() const { return rawType_ == EventType::KeyDown || rawType_ == EventType::KeyUp; }
    void Use() { type_ = EventType::Used; }

private:
    friend class GUIFrame;
    EventType type_ = EventType::Repaint;
    EventType rawType_ = EventType::Repaint;
    Vector2 mousePosition_, delta_;
    int button_ = 0;
    int clickCount_ = 0;
    KeyCode keyCode_ = KeyCode::None;
    std::string characters_;
};

}  // namespace vessa
