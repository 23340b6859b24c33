// Runs the layout system on a layout root: first every element's horizontal input (children before
// parents, through layout groups), then every controller's horizontal layout (parents before
// children, self controllers before groups on one object), then the same vertically. The UI rebuild
// lays out every live controller's root each frame (outer roots first), so layouts follow their
// content without bookkeeping; MarkLayoutForRebuild adds a root for the next rebuild and
// ForceRebuildLayoutImmediate lays one out at once. Marks made while layout runs are dropped.
#pragma once

namespace vessa {

class Component;
class RectTransform;

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // The layout step of the UI rebuild.
    static void RebuildAll();
    // Layout controllers register while enabled.
    static void AddController(Component* c);
    static void RemoveController(Component* c);
};

}  // namespace vessa
