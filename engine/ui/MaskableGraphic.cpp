#include "engine/ui/MaskableGraphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace vessa {

void MaskableGraphic::set_maskable(bool on) {
    if (maskable_ == on) return;
    maskable_ = on;
    SetMaterialDirty();
}

Rect MaskableGraphic::canvasRect() const {
    Canvas* c = canvas();
    RectTransform* rt = rectTransform();
    if (!c || !rt) return Rect();
    return RectTransformUtility::RectInSpaceOf(rt, c->rootCanvas()->transform());
}

void MaskableGraphic::Cull(const Rect& clipRect, bool validRect) {
    bool cull = !validRect || !clipRect.Overlaps(canvasRect(), true);
    CanvasRenderer* cr = canvasRenderer();
    if (!cr || cr->cull() == cull) return;
    cr->set_cull(cull);
    onCullStateChanged_.Invoke(cull);
    if (!cull) SetVerticesDirty();
}

void MaskableGraphic::SetClipRect(const Rect& clipRect, bool validRect) {
    CanvasRenderer* cr = canvasRenderer();
    if (!cr) return;
    if (validRect) {
        cr->EnableRectClipping(clipRect);
    } else {
        cr->DisableRectClipping();
    }
}

void MaskableGraphic::SetClipSoftness(const Vector2& softness) {
    if (CanvasRenderer* cr = canvasRenderer()) cr->set_clippingSoftness(softness);
}

}  // namespace vessa
