// The immediate-mode GUI with explicit rectangles, for OnGUI (one pass per frame, see Event).
// Rectangles are GUI pixels from the top left, inside the current group, window or scroll view,
// then transformed by GUI.matrix. Every control records what it drew (GUIDrawList). A button
// reports a click in the pass where the pointer is released over it after being pressed on it.
// GUI.color, backgroundColor, contentColor, matrix, depth and enabled return to their defaults at
// the start of each frame's pass (not between components, whose OnGUI run one after another).
#pragma once

#include <functional>
#include <string>

#include "engine/imgui/GUIContent.h"
#include "engine/imgui/GUISkin.h"
#include "engine/imgui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace vessa {

class GUI {
public:
    using WindowFunction = std::function<void(int id)>;

    static void Label(const Rect& position, const GUIContent& content);
    static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static void Box(const Rect& position, const GUIContent& content);
    static void Box(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static bool Button(const Rect& position, const GUIContent& content);
    static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static bool Toggle(const Rect& position, bool value, const GUIContent& content);
    static bool Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style);
    // While focused (after a press on it) it takes the frame's typed text and Backspace.
    static std::string TextField(const Rect& position, const std::string& text, int maxLength = -1);
    static std::string TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style);

    // Draws a window and runs `func` inside it (window coordinates); returns the window's rectangle,
    // moved when DragWindow was dragged in it.
    static Rect Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& title);
    static Rect Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& title,
                       const GUIStyle& style);
    // Inside a window function: a press in `position` (window coordinates) then a drag moves it.
    static void DragWindow(const Rect& position);
    static void DragWindow();

    static void BeginGroup(const Rect& position);
    static void EndGroup();
    // The scroll position is clamped to the view; the wheel over the view scrolls it (next pass).
    static Vector2 BeginScrollView(const Rect& position, const Vector2& scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
    static void EndScrollView(bool handleScrollWheel = true);

    static Color color();
    static void set_color(const Color& c);
    static Color backgroundColor();
    static void set_backgroundColor(const Color& c);
    static Color contentColor();
    static void set_contentColor(const Color& c);
    static Matrix4x4 matrix();
    static void set_matrix(const Matrix4x4& m);
    // Recorded with each command; lower depths draw on top.
    static int depth();
    static void set_depth(int d);
    static bool enabled();
    static void set_enabled(bool on);
    // Set when a control changed its value this pass.
    static bool changed();
    static void set_changed(bool on);
    static GUISkin& skin();
};

}  // namespace vessa
