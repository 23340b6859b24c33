#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace vessa {

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

RectTransform* Mask::rectTransform() const {
    Transform* t = transform();
    return t && t->GetType().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(t) : nullptr;
}

bool Mask::MaskEnabled() const { return isActiveAndEnabled() && graphic() != nullptr; }

void Mask::set_showMaskGraphic(bool on) {
    if (showMaskGraphic_ == on) return;
    showMaskGraphic_ = on;
    if (Graphic* g = graphic()) g->SetMaterialDirty();
}

bool Mask::IsRaycastLocationValid(const Vector2& sp, Camera* eventCamera) {
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), sp, eventCamera);
}

void Mask::OnEnable() {
    CanvasUpdateRegistry::EnsureInstalled();
    if (Graphic* g = graphic()) g->SetMaterialDirty();
}

void Mask::OnDisable() {
    if (Graphic* g = graphic()) g->SetMaterialDirty();
}

}  // namespace vessa
