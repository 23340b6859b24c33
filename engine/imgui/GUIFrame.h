// Private to engine/imgui: the state of the immediate-mode GUI pass of the current frame. A pass
// begins with the first GUI call of a frame (the event is read from Input then) and ends in the
// Gui phase, when its draw list is published and an unclaimed release frees the hot control.
#pragma once

#include <map>
#include <vector>

#include "engine/imgui/Event.h"
#include "engine/imgui/GUIDrawList.h"
#include "engine/imgui/GUISkin.h"
#include "engine/math/Matrix4x4.h"

namespace vessa {

class GUIFrame {
public:
    // The pass of this frame, begun if needed.
    static GUIFrame& Get();
    // The state as it is, without beginning a pass.
    static GUIFrame& Peek();
    // Ends this frame's pass (the Gui phase hook).
    static void End();
    // Forgets everything (a new Player).
    static void Reset();

    struct LayoutGroup {
        bool horizontal = false;
        Rect rect;          // in the coordinates of the offset it was opened in
        float cursor = 0;   // along the group's direction
        float extent = 0;   // largest size across it
        bool autoWidth = false, autoHeight = false;
        int scrollId = 0;   // a layout scroll view's control id
    };
    struct ScrollScope {
        int id;
        Rect position;  // in the parent's coordinates
        Vector2 viewSize;
    };

    Event event;
    int frame = -1;
    bool open = false;
    int nextId = 1;
    int hot = 0, keyboard = 0;
    std::vector<Vector2> offsets;  // cumulative offset of each open group, window or scroll view
    std::vector<Rect> windows;     // rects of the windows being drawn (their functions run)
    std::vector<ScrollScope> scrolls;
    std::vector<LayoutGroup> layout;
    std::map<int, Vector2> scrollDelta;     // wheel scrolling to apply at the next BeginScrollView
    std::map<int, Vector2> layoutContent;   // content sizes of layout scroll views, last pass
    std::vector<GUIDrawCommand> draws, published;
    int publishedFrame = -1;
    Vector2 pointer;  // last pointer position, GUI pixels
    Matrix4x4 matrix;
    Color color = Color::white(), background = Color::white(), content = Color::white();
    int depth = 0;
    bool enabled = true, changed = false;
    GUISkin skin;

    Vector2 Offset() const { return offsets.empty() ? Vector2::zero() : offsets.back(); }
    Rect ToScreen(const Rect& local) const;
    Vector2 LocalPointer() const;
    bool Hovered(const Rect& local) const { return local.Contains(LocalPointer()); }
    void Record(GUIDrawKind kind, const Rect& local, const std::string& text, const GUIStyle& style, int id,
                bool hover, bool active, bool on = false);
    // The next rectangle of the current layout group (a root covering the screen when none is open).
    Rect LayoutRect(Vector2 size, bool stretchWidth, bool stretchHeight);
    void BeginLayoutGroup(bool horizontal, Vector2 fixedSize, bool fixedW, bool fixedH);
    Vector2 EndLayoutGroup();

private:
    void Begin();
    void ReadEvent();
};

}  // namespace vessa
