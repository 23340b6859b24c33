// Masks the UI below it to the shape of the graphic on its object. Headless, the shape is the
// graphic's rectangle: children are clipped to it like under a RectMask2D, and pointer hits
// outside it are refused. showMaskGraphic hides the mask's own graphic when off.
#pragma once

#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class Graphic;
class RectTransform;

class Mask : public UIBehaviour, public ICanvasRaycastFilter {
    VESSA_OBJECT(Mask, UIBehaviour)
public:
    Mask() = default;
    Mask(const Mask& o) : UIBehaviour(o), showMaskGraphic_(o.showMaskGraphic_) {}

    bool showMaskGraphic() const { return showMaskGraphic_; }
    void set_showMaskGraphic(bool on);
    Graphic* graphic() const;
    RectTransform* rectTransform() const;
    // Active with a graphic to mask by.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool showMaskGraphic_ = true;
};

}  // namespace vessa
