#include "engine/imgui/GUILayout.h"

#include <algorithm>

#include "engine/imgui/GUIFrame.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace {

struct Sizing {
    Vector2 size;
    bool fixedW = false, fixedH = false;
    bool stretchW = true, stretchH = false;
};

Sizing Apply(Vector2 size, bool stretchW, bool stretchH, const GUILayout::Options& options) {
    Sizing s{size, false, false, stretchW, stretchH};
    for (const auto& o : options) {
        switch (o.type) {
            case GUILayoutOption::Type::FixedWidth: s.size.x = o.value, s.fixedW = true, s.stretchW = false; break;
            case GUILayoutOption::Type::FixedHeight: s.size.y = o.value, s.fixedH = true, s.stretchH = false; break;
            case GUILayoutOption::Type::MinWidth: s.size.x = std::max(s.size.x, o.value); break;
            case GUILayoutOption::Type::MaxWidth: s.size.x = std::min(s.size.x, o.value); break;
            case GUILayoutOption::Type::MinHeight: s.size.y = std::max(s.size.y, o.value); break;
            case GUILayoutOption::Type::MaxHeight: s.size.y = std::min(s.size.y, o.value); break;
            case GUILayoutOption::Type::StretchWidth: s.stretchW = o.value != 0; break;
            case GUILayoutOption::Type::StretchHeight: s.stretchH = o.value != 0; break;
        }
    }
    return s;
}

void BeginGroup(bool horizontal, const GUILayout::Options& options) {
    Sizing s = Apply(Vector2::zero(), false, false, options);
    GUIFrame::Get().BeginLayoutGroup(horizontal, s.size, s.fixedW, s.fixedH);
}

}  // namespace

Rect GUILayout::GetRect(const GUIContent& content, const GUIStyle& style, const Options& options) {
    Sizing s = Apply(style.CalcSize(content), style.stretchWidth(), style.stretchHeight(), options);
    return GUIFrame::Get().LayoutRect(s.size, s.stretchW, s.stretchH);
}

void GUILayout::Label(const GUIContent& c, const Options& o) { Label(c, GUI::skin().label, o); }
void GUILayout::Label(const GUIContent& c, const GUIStyle& s, const Options& o) { GUI::Label(GetRect(c, s, o), c, s); }
void GUILayout::Box(const GUIContent& c, const Options& o) { Box(c, GUI::skin().box, o); }
void GUILayout::Box(const GUIContent& c, const GUIStyle& s, const Options& o) { GUI::Box(GetRect(c, s, o), c, s); }
bool GUILayout::Button(const GUIContent& c, const Options& o) { return Button(c, GUI::skin().button, o); }
bool GUILayout::Button(const GUIContent& c, const GUIStyle& s, const Options& o) {
    return GUI::Button(GetRect(c, s, o), c, s);
}
bool GUILayout::Toggle(bool value, const GUIContent& c, const Options& o) {
    return GUI::Toggle(GetRect(c, GUI::skin().toggle, o), value, c);
}
std::string GUILayout::TextField(const std::string& text, const Options& o) {
    return GUI::TextField(GetRect(GUIContent(text), GUI::skin().textField, o), text);
}

void GUILayout::Space(float pixels) {
    GUIFrame& f = GUIFrame::Get();
    bool horizontal = !f.layout.empty() && f.layout.back().horizontal;
    f.LayoutRect(horizontal ? Vector2(pixels, 0) : Vector2(0, pixels), false, false);
}

void GUILayout::BeginHorizontal(const Options& o) { BeginGroup(true, o); }
void GUILayout::EndHorizontal() { GUIFrame::Get().EndLayoutGroup(); }
void GUILayout::BeginVertical(const Options& o) { BeginGroup(false, o); }
void GUILayout::EndVertical() { GUIFrame::Get().EndLayoutGroup(); }

void GUILayout::BeginArea(const Rect& r) {
    GUIFrame& f = GUIFrame::Get();
    if (f.layout.empty()) f.LayoutRect(Vector2::zero(), false, false);  // the root stays below the area
    GUI::BeginGroup(r);
    GUIFrame::LayoutGroup g;
    g.rect = Rect(0, 0, r.width, r.height);
    f.layout.push_back(g);
}

void GUILayout::EndArea() {
    GUIFrame& f = GUIFrame::Get();
    if (f.layout.size() < 2) return Debug::LogError("GUILayout.EndArea: no area to end");
    f.layout.pop_back();
    GUI::EndGroup();
}

Vector2 GUILayout::BeginScrollView(const Vector2& scrollPosition, const Options& options) {
    GUIFrame& f = GUIFrame::Get();
    int id = f.nextId;  // the id GUI::BeginScrollView takes next
    Vector2 content = f.layoutContent.count(id) ? f.layoutContent[id] : Vector2::zero();
    Sizing s = Apply(content, true, false, options);
    Rect position = f.LayoutRect(s.size, s.stretchW, s.stretchH);
    Vector2 scroll = GUI::BeginScrollView(position, scrollPosition, Rect(0, 0, std::max(content.x, position.width), content.y));
    GUIFrame::LayoutGroup g;
    g.rect = Rect(0, 0, position.width, 0);
    g.autoHeight = true;
    g.scrollId = id;
    f.layout.push_back(g);
    return scroll;
}

void GUILayout::EndScrollView() {
    GUIFrame& f = GUIFrame::Get();
    if (f.layout.size() < 2 || f.layout.back().scrollId == 0) return Debug::LogError("GUILayout.EndScrollView: no scroll view");
    GUIFrame::LayoutGroup g = f.layout.back();
    f.layout.pop_back();
    f.layoutContent[g.scrollId] = Vector2(std::max(g.extent, g.rect.width), g.cursor);
    GUI::EndScrollView();
}

Rect GUILayout::Window(int id, const Rect& r, const GUI::WindowFunction& func, const GUIContent& text,
                       const Options& options) {
    const GUIStyle& style = GUI::skin().window;
    return GUI::Window(
        id, r,
        [&](int windowId) {
            GUIFrame& f = GUIFrame::Get();
            GUIFrame::LayoutGroup g;
            g.rect = Rect(static_cast<float>(style.padding.left), static_cast<float>(style.padding.top),
                          r.width - style.padding.horizontal(), r.height - style.padding.vertical());
            f.layout.push_back(g);
            if (func) func(windowId);
        },
        text, style);
}

}  // namespace vessa
