// The immediate-mode GUI with automatic placement. Controls follow each other in the current group:
// top to bottom in a vertical group (the default, covering the screen, an area or a scroll view),
// left to right in a horizontal one, with no spacing. A control is as large as its style measures
// its content (GUIStyle::CalcSize) unless options fix its size; in a vertical group it stretches
// to the group's width when its style stretches (the default). A horizontal group is as high as its
// highest control. A layout scroll view without a height option is as high as its content was in
// the last pass.
#pragma once

#include <string>
#include <vector>

#include "engine/imgui/GUI.h"
#include "engine/imgui/GUILayoutOption.h"

namespace vessa {

class GUILayout {
public:
    using Options = std::vector<GUILayoutOption>;

    static void Label(const GUIContent& content, const Options& options = {});
    static void Label(const GUIContent& content, const GUIStyle& style, const Options& options = {});
    static void Box(const GUIContent& content, const Options& options = {});
    static void Box(const GUIContent& content, const GUIStyle& style, const Options& options = {});
    static bool Button(const GUIContent& content, const Options& options = {});
    static bool Button(const GUIContent& content, const GUIStyle& style, const Options& options = {});
    static bool Toggle(bool value, const GUIContent& content, const Options& options = {});
    static std::string TextField(const std::string& text, const Options& options = {});
    static void Space(float pixels);
    // Takes no space here (placement is single-pass).
    static void FlexibleSpace() {}

    static void BeginHorizontal(const Options& options = {});
    static void EndHorizontal();
    static void BeginVertical(const Options& options = {});
    static void EndVertical();
    static void BeginArea(const Rect& screenRect);
    static void EndArea();
    static Vector2 BeginScrollView(const Vector2& scrollPosition, const Options& options = {});
    static void EndScrollView();
    // A window whose content is laid out inside it, below the window style's top padding.
    static Rect Window(int id, const Rect& screenRect, const GUI::WindowFunction& func, const GUIContent& text,
                       const Options& options = {});

    // The next rectangle for a content of this style.
    static Rect GetRect(const GUIContent& content, const GUIStyle& style, const Options& options = {});

    static GUILayoutOption Width(float w) { return {GUILayoutOption::Type::FixedWidth, w}; }
    static GUILayoutOption Height(float h) { return {GUILayoutOption::Type::FixedHeight, h}; }
    static GUILayoutOption MinWidth(float w) { return {GUILayoutOption::Type::MinWidth, w}; }
    static GUILayoutOption MaxWidth(float w) { return {GUILayoutOption::Type::MaxWidth, w}; }
    static GUILayoutOption MinHeight(float h) { return {GUILayoutOption::Type::MinHeight, h}; }
    static GUILayoutOption MaxHeight(float h) { return {GUILayoutOption::Type::MaxHeight, h}; }
    static GUILayoutOption ExpandWidth(bool on) { return {GUILayoutOption::Type::StretchWidth, on ? 1.0f : 0.0f}; }
    static GUILayoutOption ExpandHeight(bool on) { return {GUILayoutOption::Type::StretchHeight, on ? 1.0f : 0.0f}; }
};

}  // namespace vessa
