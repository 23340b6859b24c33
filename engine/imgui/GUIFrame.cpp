#include "engine/imgui/GUIFrame.h"

#include "engine/input/FrameHooks.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {
FrameHooks& Hooks() {
    static FrameHooks hooks([](Player& p) { p.AddHook(PlayerPhase::Gui, [] { GUIFrame::End(); }, -1000); },
                            [] { GUIFrame::Reset(); });
    return hooks;
}

GUIFrame& State() {
    static GUIFrame f;
    return f;
}
}  // namespace

GUIFrame& GUIFrame::Get() {
    Hooks().Ensure();
    GUIFrame& f = State();
    if (!f.open || f.frame != Time::frameCount()) f.Begin();
    return f;
}

GUIFrame& GUIFrame::Peek() { return State(); }

void GUIFrame::Reset() { State() = GUIFrame(); }

void GUIFrame::Begin() {
    if (open) End();  // a pass that no Gui phase closed (no Player)
    frame = Time::frameCount();
    open = true;
    nextId = 1;
    offsets.clear();
    windows.clear();
    scrolls.clear();
    layout.clear();
    draws.clear();
    matrix = Matrix4x4::identity();
    color = background = content = Color::white();
    depth = 0;
    enabled = true;
    changed = false;
    ReadEvent();
}

void GUIFrame::End() {
    GUIFrame& f = State();
    if (!f.open) {
        // No GUI call this frame: nothing was drawn.
        f.published.clear();
        f.publishedFrame = Time::frameCount();
        return;
    }
    if (f.layout.size() > 1) {
        Debug::LogError("GUILayout: a group, area or scroll view was begun and not ended this pass");
    }
    if (!f.offsets.empty()) Debug::LogError("GUI: a group, window or scroll view was begun and not ended this pass");
    if (f.event.rawType() == EventType::MouseUp && f.event.type() != EventType::Used) f.hot = 0;
    f.published = std::move(f.draws);
    f.draws.clear();
    f.publishedFrame = f.frame;
    f.open = false;
}

void GUIFrame::ReadEvent() {
    event = Event();
    float h = static_cast<float>(Screen::height());
    auto gui = [h](const Vector2& p) { return Vector2(p.x, h - p.y); };
    Vector3 mp = Input::mousePosition();
    Vector2 mouse = gui(Vector2(mp.x, mp.y));
    float mx = Input::GetAxisRaw("Mouse X") * 10, my = Input::GetAxisRaw("Mouse Y") * 10;
    Vector2 mouseDelta(mx, -my);
    auto set = [&](EventType t, Vector2 pos, int button) {
        event.type_ = event.rawType_ = t;
        event.mousePosition_ = pos;
        event.button_ = button;
        pointer = pos;
    };
    for (int b = 0; b < 3 && event.rawType_ == EventType::Repaint; ++b)
        if (Input::GetMouseButtonDown(b)) set(EventType::MouseDown, mouse, b), event.clickCount_ = 1;
    for (int b = 0; b < 3 && event.rawType_ == EventType::Repaint; ++b)
        if (Input::GetMouseButtonUp(b)) set(EventType::MouseUp, mouse, b);
    // A press or release carries the frame's movement, so a drag that ends with a move is not lost.
    if (event.rawType_ != EventType::Repaint) event.delta_ = mouseDelta;
    if (event.rawType_ == EventType::Repaint && Input::touchCount() > 0) {
        // Touches reach the GUI as the left mouse button, as on a phone.
        Touch t = Input::GetTouch(0);
        Vector2 pos = gui(t.position);
        if (t.phase == TouchPhase::Began) {
            set(EventType::MouseDown, pos, 0);
            event.clickCount_ = t.tapCount;
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            set(EventType::MouseUp, pos, 0);
        } else if (t.phase == TouchPhase::Moved) {
            set(EventType::MouseDrag, pos, 0);
            event.delta_ = Vector2(t.deltaPosition.x, -t.deltaPosition.y);
        }
    }
    if (event.rawType_ == EventType::Repaint && mouseDelta.sqrMagnitude() > 0) {
        bool held = Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2);
        set(held ? EventType::MouseDrag : EventType::MouseMove, mouse, Input::GetMouseButton(1) ? 1 : 0);
        event.delta_ = mouseDelta;
    }
    if (event.rawType_ == EventType::Repaint && Input::mouseScrollDelta().sqrMagnitude() > 0) {
        set(EventType::ScrollWheel, mouse, 0);
        Vector2 s = Input::mouseScrollDelta();
        event.delta_ = Vector2(s.x, -s.y);
    }
    if (event.rawType_ == EventType::Repaint && (!Input::inputString().empty() || Input::anyKeyDown())) {
        event.type_ = event.rawType_ = EventType::KeyDown;
        event.characters_ = Input::inputString();
        for (KeyCode k : {KeyCode::Return, KeyCode::Escape, KeyCode::Backspace, KeyCode::Tab, KeyCode::LeftArrow,
                          KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::Delete}) {
            if (Input::GetKeyDown(k)) {
                event.keyCode_ = k;
                break;
            }
        }
    }
    if (event.rawType_ == EventType::Repaint || event.rawType_ == EventType::KeyDown) event.mousePosition_ = pointer;
}

Rect GUIFrame::ToScreen(const Rect& local) const {
    Vector2 o = Offset();
    Vector3 a = matrix.MultiplyPoint3x4(Vector3(local.xMin() + o.x, local.yMin() + o.y, 0));
    Vector3 b = matrix.MultiplyPoint3x4(Vector3(local.xMax() + o.x, local.yMax() + o.y, 0));
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Vector2 GUIFrame::LocalPointer() const {
    Vector3 p = matrix.inverse().MultiplyPoint3x4(Vector3(event.mousePosition_.x, event.mousePosition_.y, 0));
    Vector2 o = Offset();
    return Vector2(p.x - o.x, p.y - o.y);
}

void GUIFrame::Record(GUIDrawKind kind, const Rect& local, const std::string& text, const GUIStyle& style, int id,
                      bool hover, bool active, bool on) {
    GUIDrawCommand c;
    c.kind = kind;
    c.rect = ToScreen(local);
    c.localRect = local;
    c.text = text;
    c.style = style;
    c.color = color * content;
    c.backgroundColor = color * background;
    c.depth = depth;
    c.controlId = id;
    c.hover = hover;
    c.active = active;
    c.on = on;
    draws.push_back(std::move(c));
}

Rect GUIFrame::LayoutRect(Vector2 size, bool stretchWidth, bool stretchHeight) {
    if (layout.empty()) {
        LayoutGroup root;
        root.rect = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        layout.push_back(root);
    }
    LayoutGroup& g = layout.back();
    Rect r;
    if (!g.horizontal) {
        float w = stretchWidth && !g.autoWidth ? g.rect.width : size.x;
        r = Rect(g.rect.x, g.rect.y + g.cursor, w, size.y);
        g.cursor += size.y;
        g.extent = std::max(g.extent, w);
    } else {
        float h = stretchHeight && !g.autoHeight ? g.rect.height : size.y;
        r = Rect(g.rect.x + g.cursor, g.rect.y, size.x, h);
        g.cursor += size.x;
        g.extent = std::max(g.extent, h);
    }
    return r;
}

void GUIFrame::BeginLayoutGroup(bool horizontal, Vector2 fixedSize, bool fixedW, bool fixedH) {
    if (layout.empty()) LayoutRect(Vector2::zero(), false, false);  // opens the root
    LayoutGroup& parent = layout.back();
    LayoutGroup g;
    g.horizontal = horizontal;
    float x = parent.horizontal ? parent.rect.x + parent.cursor : parent.rect.x;
    float y = parent.horizontal ? parent.rect.y : parent.rect.y + parent.cursor;
    // Across its parent a group takes the parent's size; along it, what its content needs.
    float w = fixedW ? fixedSize.x : (parent.horizontal ? 0 : parent.rect.width);
    float h = fixedH ? fixedSize.y : (parent.horizontal ? parent.rect.height : 0);
    g.autoWidth = !fixedW && parent.horizontal;
    g.autoHeight = !fixedH && !parent.horizontal;
    if (horizontal && !fixedH) g.autoHeight = true;
    if (!horizontal && !fixedW && parent.autoWidth) g.autoWidth = true;
    g.rect = Rect(x, y, w, h);
    layout.push_back(g);
}

Vector2 GUIFrame::EndLayoutGroup() {
    if (layout.size() < 2) {
        Debug::LogError("GUILayout: End without a matching Begin");
        return Vector2::zero();
    }
    LayoutGroup g = layout.back();
    layout.pop_back();
    float w = g.autoWidth ? (g.horizontal ? g.cursor : g.extent) : g.rect.width;
    float h = g.autoHeight ? (g.horizontal ? g.extent : g.cursor) : g.rect.height;
    LayoutGroup& parent = layout.back();
    if (!parent.horizontal) {
        parent.cursor += h;
        parent.extent = std::max(parent.extent, w);
    } else {
        parent.cursor += w;
        parent.extent = std::max(parent.extent, h);
    }
    return Vector2(w, h);
}

}  // namespace vessa
