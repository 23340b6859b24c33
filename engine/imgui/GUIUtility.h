// Shared state of the immediate-mode GUI: control ids (stable while a pass calls the same controls
// in the same order), the control holding the pointer (hotControl) and the one taking keys
// (keyboardControl), the GUI matrix helpers, and conversions between GUI and screen points.
#pragma once

#include "engine/math/Vector2.h"

namespace vessa {

enum class FocusType { Passive = 0, Keyboard = 1 };

class GUIUtility {
public:
    static int GetControlID(FocusType focus = FocusType::Passive);
    static int hotControl();
    static void set_hotControl(int id);
    static int keyboardControl();
    static void set_keyboardControl(int id);
    // GUI.matrix = translate(pivot) * scale * translate(-pivot) * GUI.matrix.
    static void ScaleAroundPivot(const Vector2& scale, const Vector2& pivotPoint);
    static void RotateAroundPivot(float angle, const Vector2& pivotPoint);
    // A point of the current group (window, scroll view) to screen GUI pixels and back.
    static Vector2 GUIToScreenPoint(const Vector2& guiPoint);
    static Vector2 ScreenToGUIPoint(const Vector2& screenPoint);
};

}  // namespace vessa
