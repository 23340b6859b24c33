// Finds the graphics of its canvas under a screen point: raycast targets that are drawn (depth set,
// not culled) whose rectangle contains the point, that every raycast filter above them accepts
// (canvas groups that block raycasts, masks), and that face the camera unless reversed graphics are
// allowed. Hits come front to back by draw depth. Overlay canvases (and camera canvases without a
// camera) use no camera: their world space is screen pixels.
#pragma once

#include "engine/ui/BaseRaycaster.h"

namespace vessa {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
    VESSA_OBJECT(GraphicRaycaster, BaseRaycaster)
public:
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster&) = default;

    bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void set_ignoreReversedGraphics(bool on) { ignoreReversedGraphics_ = on; }
    // Kept for scripts; there is no physics to block with here.
    BlockingObjects blockingObjects() const { return blocking_; }
    void set_blockingObjects(BlockingObjects b) { blocking_ = b; }

    Canvas* canvas() const;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;

private:
    bool ignoreReversedGraphics_ = true;
    BlockingObjects blocking_ = BlockingObjects::None;
};

}  // namespace vessa
