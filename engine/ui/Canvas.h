// The root of a piece of UI. A root canvas in screen space drives its own rectangle: overlay canvases
// cover the screen in screen pixels (divided by scaleFactor), camera canvases stand planeDistance in
// front of worldCamera and fill its view (without a camera they behave as overlays); world-space
// canvases are placed like any rectangle. A nested canvas without overrideSorting draws, and sorts
// for hit tests, with its parent canvas: its sortingOrder and sortingLayerID then read the parent's.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UIBehaviour {
    VESSA_OBJECT(Canvas, UIBehaviour)
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode renderMode() const { return renderMode_; }
    void set_renderMode(RenderMode m);
    Camera* worldCamera() const { return worldCamera_.Get(); }
    void set_worldCamera(Camera* c);
    float planeDistance() const { return planeDistance_; }
    void set_planeDistance(float d);
    float scaleFactor() const { return scaleFactor_; }
    // Values not above zero are ignored.
    void set_scaleFactor(float s);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void set_referencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }
    bool overrideSorting() const { return overrideSorting_; }
    void set_overrideSorting(bool on) { overrideSorting_ = on; }
    int sortingOrder() const;
    void set_sortingOrder(int order) { sortingOrder_ = order; }
    int sortingLayerID() const;
    void set_sortingLayerID(int id) { sortingLayerID_ = id; }
    std::string sortingLayerName() const;
    void set_sortingLayerName(const std::string& name);
    bool pixelPerfect() const;
    void set_pixelPerfect(bool on) { pixelPerfect_ = on; }
    bool overridePixelPerfect() const { return overridePixelPerfect_; }
    void set_overridePixelPerfect(bool on) { overridePixelPerfect_ = on; }
    int targetDisplay() const { return targetDisplay_; }
    void set_targetDisplay(int d) { targetDisplay_ = d; }

    bool isRootCanvas() const;
    // The outermost enabled canvas above (or this one).
    Canvas* rootCanvas() const;
    // Place of this root canvas in draw order among the enabled root canvases.
    int renderOrder() const;
    // The screen rectangle the canvas covers, in pixels (screen-space root canvases).
    Rect pixelRect() const;
    RectTransform* rectTransform() const;

    // Screen-space root canvases only: places the rectangle over the screen or the camera's view.
    void UpdateRootRect();

    // Runs the UI rebuild now (layout, clipping, meshes).
    static void ForceUpdateCanvases();
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    Canvas* ParentCanvas() const;
    void NotifyHierarchy();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
    bool overrideSorting_ = false;
    int sortingOrder_ = 0;
    int sortingLayerID_ = 0;
    bool pixelPerfect_ = false;
    bool overridePixelPerfect_ = false;
    int targetDisplay_ = 0;
};

}  // namespace vessa
