// The frame's view of the player's input: touches, mouse buttons and position, scroll, keys, named
// axes and buttons, and the text typed this frame. Values change only at the Input phase of a frame
// (see InputInjector, the only source of input in this headless engine), so everything read during
// one frame agrees. Screen positions are pixels with the origin at the bottom left.
//
// Named axes and buttons: "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows,
// S/W) read -1, 0 or 1; "Mouse X" and "Mouse Y" are the mouse movement of this frame times 0.1;
// "Mouse ScrollWheel" is the vertical scroll times 0.1. Buttons: "Submit" (Return, keypad Enter),
// "Cancel" (Escape), "Jump" (Space), "Fire1" (left Control, mouse 0), "Fire2" (left Alt, mouse 1),
// "Fire3" (left Shift, mouse 2). An unknown name logs an error and reads 0 / false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vessa {

class Input {
public:
    // ---- touches ----
    static int touchCount();
    // The touch at `index` of this frame; a default touch (with an error line) for a bad index.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    // With multi-touch off only the first finger down is reported.
    static bool multiTouchEnabled();
    static void set_multiTouchEnabled(bool on);
    // Stored for scripts; touches never move the mouse here.
    static bool simulateMouseWithTouches();
    static void set_simulateMouseWithTouches(bool on);

    // ---- mouse ----
    // Buttons 0 (left), 1 (right), 2 (middle) and up to 6; other numbers read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent() { return true; }

    // ---- keys ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame.
    static const std::string& inputString();

    // ---- named axes and buttons ----
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
    // Forgets held keys and buttons until they are pressed again.
    static void ResetInputAxes();
};

}  // namespace vessa
