// The UI rebuild. Once per frame, in the Render phase before the cameras (and whenever
// Canvas::ForceUpdateCanvases is called), it: applies the canvas scalers, places the screen-space
// root canvases, runs the layout controllers (LayoutRebuilder), applies mask clipping, rebuilds the
// meshes of dirty graphics (and of graphics whose rectangle changed size), and numbers the drawn
// graphics of each canvas in hierarchy order (their depth, used by raycasts).
#pragma once

namespace vessa {

class CanvasUpdateRegistry {
public:
    static void PerformUpdate();
    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();
    // Rebuild passes run so far.
    static int passCount();
    // Attaches the rebuild to the running Player (UI components call it when enabled).
    static void EnsureInstalled();
};

}  // namespace vessa
