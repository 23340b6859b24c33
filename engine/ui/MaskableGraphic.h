// A graphic that masks clip: while maskable, every enabled RectMask2D and Mask above it (up to its
// root canvas) intersects into a clip rectangle in canvas space, applied to its CanvasRenderer at
// each UI rebuild; a graphic entirely outside the clip rectangle is culled (not drawn, not hit).
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/IClippable.h"
#include "engine/ui/UIEvent.h"

namespace vessa {

class MaskableGraphic : public Graphic, public IClippable {
    VESSA_OBJECT(MaskableGraphic, Graphic)
public:
    using CullStateChangedEvent = UIEvent<bool>;

    bool maskable() const { return maskable_; }
    void set_maskable(bool on);
    bool isMaskingGraphic() const { return isMaskingGraphic_; }
    void set_isMaskingGraphic(bool on) { isMaskingGraphic_ = on; }
    CullStateChangedEvent& onCullStateChanged() { return onCullStateChanged_; }

    GameObject* gameObject() const override { return Component::gameObject(); }
    RectTransform* rectTransform() const override { return Graphic::rectTransform(); }
    void RecalculateClipping() override {}
    void RecalculateMasking() {}
    void Cull(const Rect& clipRect, bool validRect) override;
    void SetClipRect(const Rect& clipRect, bool validRect) override;
    void SetClipSoftness(const Vector2& softness) override;

    // This graphic's rectangle in the space of its root canvas.
    Rect canvasRect() const;

protected:
    MaskableGraphic() = default;
    MaskableGraphic(const MaskableGraphic& o) : Graphic(o), maskable_(o.maskable_) {}

private:
    bool maskable_ = true;
    bool isMaskingGraphic_ = false;
    CullStateChangedEvent onCullStateChanged_;
};

}  // namespace vessa
