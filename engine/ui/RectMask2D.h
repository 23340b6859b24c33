// Clips the maskable graphics below it to its rectangle (intersected with the rectangle masks
// above it), and anything else registered with AddClippable; pointer hits outside it are refused.
// The clip rectangle is in the space of the root canvas and is applied at each UI rebuild.
#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class IClippable;
class RectTransform;

class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
    VESSA_OBJECT(RectMask2D, UIBehaviour)
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& o) : UIBehaviour(o), padding_(o.padding_), softness_(o.softness_) {}

    // Own rectangle in root-canvas space, shrunk by the padding (left, bottom, right, top).
    Rect canvasRect() const;
    // canvasRect() intersected with every enabled rectangle mask above; false when they do not overlap.
    bool GetClipRect(Rect& clip) const;
    RectTransform* rectTransform() const;
    const Vector4& padding() const { return padding_; }
    void set_padding(const Vector4& p) { padding_ = p; }
    Vector2 softness() const { return softness_; }
    void set_softness(const Vector2& s) { softness_ = s; }

    // Clippables that are not maskable graphics (they are found by the hierarchy): registered ones
    // get the clip rectangle at each rebuild until removed.
    void AddClippable(IClippable* clippable);
    void RemoveClippable(IClippable* clippable);
    const std::vector<IClippable*>& clippables() const { return clippables_; }
    // Applies the clip rectangle to the registered clippables (the UI rebuild calls it).
    void PerformClipping();

    bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector4 padding_;
    Vector2 softness_;
    std::vector<IClippable*> clippables_;
};

}  // namespace vessa
