// Feeds input into the headless engine, as a device would. Calls queue events; the Input phase of
// the next frame applies them in order, so a test steps input frame by frame exactly.
//
// One frame takes queued events in order until an event would change a pointer or key a second
// time: a finger takes one event per frame (consecutive moves merge), the mouse one press or
// release per frame (moves before it merge; a move after it waits), a key one change per frame.
// The first event that has to wait holds back everything queued after it. So each Began, Ended,
// press and release is seen by exactly one frame, and MouseDown + MouseUp queued together make a
// click over two frames. Scrolls and typed text add up within a frame.
#pragma once

#include <cstddef>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace vessa {

class InputInjector {
public:
    static void TouchBegin(int fingerId, const Vector2& position);
    static void TouchMove(int fingerId, const Vector2& position);
    // Ends the touch where it is, or at `position`.
    static void TouchEnd(int fingerId);
    static void TouchEnd(int fingerId, const Vector2& position);
    static void TouchCancel(int fingerId);

    static void MouseDown(int button, const Vector2& position);
    static void MouseUp(int button, const Vector2& position);
    static void MouseUp(int button);
    static void MouseMove(const Vector2& position);
    static void Scroll(const Vector2& delta);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void TypeText(const std::string& text);

    // The on-screen keyboard: the user edits its text, confirms, cancels or leaves it.
    static void KeyboardText(const std::string& text);
    static void KeyboardDone();
    static void KeyboardCancel();
    static void KeyboardLostFocus();
    // Screen area the keyboard covers while it is visible.
    static void SetKeyboardArea(const Rect& area);

    // Events still waiting for a frame.
    static size_t pendingCount();
    static void Clear();

    // Applies the queue; called by the Input phase hook (and by tests running without a Player).
    static void ApplyFrame();
};

}  // namespace vessa
