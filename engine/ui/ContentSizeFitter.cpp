#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace vessa {

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontal_ : vertical_;
    Transform* t = transform();
    if (mode == FitMode::Unconstrained || !t || !t->GetType().IsA(RectTransform::StaticType())) return;
    auto* rt = static_cast<RectTransform*>(t);
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::OnEnable() { LayoutRebuilder::AddController(this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::RemoveController(this); }

}  // namespace vessa
