#include "engine/imgui/GUI.h"

#include <algorithm>

#include "engine/imgui/GUIFrame.h"
#include "engine/imgui/GUIUtility.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace {

// Press, drag and release handling shared by buttons and toggles; true on a click.
bool Clickable(GUIFrame& f, int id, const Rect& position, bool& hover) {
    hover = f.Hovered(position);
    Event& e = f.event;
    if (!f.enabled) return false;
    switch (e.type()) {
        case EventType::MouseDown:
            if (hover) {
                f.hot = id;
                e.Use();
            }
            return false;
        case EventType::MouseDrag:
            if (f.hot == id) e.Use();
            return false;
        case EventType::MouseUp:
            if (f.hot != id) return false;
            f.hot = 0;
            e.Use();
            return hover;
        default:
            return false;
    }
}

void EraseLastChar(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void GUI::Label(const Rect& p, const GUIContent& c) { Label(p, c, skin().label); }
void GUI::Label(const Rect& p, const GUIContent& c, const GUIStyle& s) {
    GUIFrame& f = GUIFrame::Get();
    f.Record(GUIDrawKind::Label, p, c.text, s, 0, f.Hovered(p), false);
}

void GUI::Box(const Rect& p, const GUIContent& c) { Box(p, c, skin().box); }
void GUI::Box(const Rect& p, const GUIContent& c, const GUIStyle& s) {
    GUIFrame& f = GUIFrame::Get();
    f.Record(GUIDrawKind::Box, p, c.text, s, 0, f.Hovered(p), false);
}

bool GUI::Button(const Rect& p, const GUIContent& c) { return Button(p, c, skin().button); }
bool GUI::Button(const Rect& p, const GUIContent& c, const GUIStyle& s) {
    GUIFrame& f = GUIFrame::Get();
    int id = f.nextId++;
    bool hover = false;
    bool clicked = Clickable(f, id, p, hover);
    if (clicked) f.changed = true;
    f.Record(GUIDrawKind::Button, p, c.text, s, id, hover, f.hot == id);
    return clicked;
}

bool GUI::Toggle(const Rect& p, bool value, const GUIContent& c) { return Toggle(p, value, c, skin().toggle); }
bool GUI::Toggle(const Rect& p, bool value, const GUIContent& c, const GUIStyle& s) {
    GUIFrame& f = GUIFrame::Get();
    int id = f.nextId++;
    bool hover = false;
    if (Clickable(f, id, p, hover)) {
        value = !value;
        f.changed = true;
    }
    f.Record(GUIDrawKind::Toggle, p, c.text, s, id, hover, f.hot == id, value);
    return value;
}

std::string GUI::TextField(const Rect& p, const std::string& text, int maxLength) {
    return TextField(p, text, maxLength, skin().textField);
}

std::string GUI::TextField(const Rect& p, const std::string& text, int maxLength, const GUIStyle& s) {
    GUIFrame& f = GUIFrame::Get();
    int id = f.nextId++;
    bool hover = f.Hovered(p);
    Event& e = f.event;
    std::string value = text;
    if (f.enabled) {
        if (e.type() == EventType::MouseDown) {
            if (hover) {
                f.keyboard = id;
                f.hot = id;
                e.Use();
            } else if (f.keyboard == id) {
                f.keyboard = 0;  // a press elsewhere leaves the field
            }
        } else if (e.type() == EventType::MouseUp && f.hot == id) {
            f.hot = 0;
            e.Use();
        }
        if (f.keyboard == id) {
            if (Input::GetKeyDown(KeyCode::Backspace)) EraseLastChar(value);
            for (char ch : Input::inputString()) {
                if (ch == '\b') {
                    EraseLastChar(value);
                } else if (ch != '\n' && ch != '\r') {
                    value.push_back(ch);
                }
            }
            if (maxLength >= 0) {
                while (CharCount(value) > static_cast<size_t>(maxLength)) EraseLastChar(value);
            }
            if (value != text) f.changed = true;
            if (e.type() == EventType::KeyDown) e.Use();
        }
    }
    f.Record(GUIDrawKind::TextField, p, value, s, id, hover, f.keyboard == id);
    return value;
}

Rect GUI::Window(int id, const Rect& r, const WindowFunction& func, const GUIContent& title) {
    return Window(id, r, func, title, skin().window);
}

Rect GUI::Window(int id, const Rect& r, const WindowFunction& func, const GUIContent& title, const GUIStyle& s) {
    GUIFrame& f = GUIFrame::Get();
    f.Record(GUIDrawKind::Window, r, title.text, s, id, f.Hovered(r), false);
    // Windows stand in screen space, not inside the groups around the call.
    f.windows.push_back(r);
    f.offsets.push_back(r.position());
    auto layoutDepth = f.layout.size();
    if (func) {
        try {
            func(id);
        } catch (...) {
            Debug::LogCurrentException("GUI window function");
        }
    }
    f.layout.resize(std::min(f.layout.size(), layoutDepth));
    f.offsets.pop_back();
    Rect result = f.windows.back();
    f.windows.pop_back();
    return result;
}

void GUI::DragWindow() { DragWindow(Rect(0, 0, 10000, 10000)); }

void GUI::DragWindow(const Rect& p) {
    GUIFrame& f = GUIFrame::Get();
    if (f.windows.empty()) {
        Debug::LogError("GUI.DragWindow can only be called within a window function");
        return;
    }
    int id = f.nextId++;
    Event& e = f.event;
    if (!f.enabled) return;
    switch (e.type()) {
        case EventType::MouseDown:
            if (f.Hovered(p)) {
                f.hot = id;
                e.Use();
            }
            break;
        case EventType::MouseDrag:
            if (f.hot == id) {
                Rect& w = f.windows.back();
                w.x += e.delta().x;
                w.y += e.delta().y;
                e.Use();
            }
            break;
        case EventType::MouseUp:
            if (f.hot == id) {
                Rect& w = f.windows.back();
                w.x += e.delta().x;
                w.y += e.delta().y;
                f.hot = 0;
                e.Use();
            }
            break;
        default:
            break;
    }
}

void GUI::BeginGroup(const Rect& p) {
    GUIFrame& f = GUIFrame::Get();
    f.offsets.push_back(f.Offset() + p.position());
}

void GUI::EndGroup() {
    GUIFrame& f = GUIFrame::Get();
    if (f.offsets.empty()) return Debug::LogError("GUI.EndGroup: no group to end");
    f.offsets.pop_back();
}

Vector2 GUI::BeginScrollView(const Rect& position, const Vector2& scrollPosition, const Rect& viewRect, bool, bool) {
    GUIFrame& f = GUIFrame::Get();
    int id = f.nextId++;
    f.Record(GUIDrawKind::ScrollView, position, {}, skin().scrollView, id, f.Hovered(position), false);
    Vector2 scroll = scrollPosition;
    if (auto it = f.scrollDelta.find(id); it != f.scrollDelta.end()) {
        scroll += it->second;
        f.scrollDelta.erase(it);
    }
    Vector2 maxScroll(std::max(0.0f, viewRect.width - position.width), std::max(0.0f, viewRect.height - position.height));
    scroll = Vector2(Mathf::Clamp(scroll.x, 0.0f, maxScroll.x), Mathf::Clamp(scroll.y, 0.0f, maxScroll.y));
    f.scrolls.push_back({id, position, viewRect.size()});
    f.offsets.push_back(f.Offset() + position.position() - scroll + viewRect.position());
    return scroll;
}

void GUI::EndScrollView(bool handleScrollWheel) {
    GUIFrame& f = GUIFrame::Get();
    if (f.scrolls.empty() || f.offsets.empty()) return Debug::LogError("GUI.EndScrollView: no scroll view to end");
    f.offsets.pop_back();
    GUIFrame::ScrollScope s = f.scrolls.back();
    f.scrolls.pop_back();
    Event& e = f.event;
    if (handleScrollWheel && e.type() == EventType::ScrollWheel && f.Hovered(s.position)) {
        // 20 pixels per notch.
        f.scrollDelta[s.id] += e.delta() * 20.0f;
        e.Use();
    }
}

Color GUI::color() { return GUIFrame::Get().color; }
void GUI::set_color(const Color& c) { GUIFrame::Get().color = c; }
Color GUI::backgroundColor() { return GUIFrame::Get().background; }
void GUI::set_backgroundColor(const Color& c) { GUIFrame::Get().background = c; }
Color GUI::contentColor() { return GUIFrame::Get().content; }
void GUI::set_contentColor(const Color& c) { GUIFrame::Get().content = c; }
Matrix4x4 GUI::matrix() { return GUIFrame::Get().matrix; }
void GUI::set_matrix(const Matrix4x4& m) { GUIFrame::Get().matrix = m; }
int GUI::depth() { return GUIFrame::Get().depth; }
void GUI::set_depth(int d) { GUIFrame::Get().depth = d; }
bool GUI::enabled() { return GUIFrame::Get().enabled; }
void GUI::set_enabled(bool on) { GUIFrame::Get().enabled = on; }
bool GUI::changed() { return GUIFrame::Get().changed; }
void GUI::set_changed(bool on) { GUIFrame::Get().changed = on; }
GUISkin& GUI::skin() { return GUIFrame::Peek().skin; }

}  // namespace vessa
