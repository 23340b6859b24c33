#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace vessa {

RectTransform* LayoutGroup::rectTransform() const {
    Transform* t = transform();
    return t && t->GetType().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(t) : nullptr;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    for (Transform* c : rt->children()) {
        if (!c->GetType().IsA(RectTransform::StaticType()) || !c->gameObject()->activeInHierarchy()) continue;
        bool ignored = false;
        for (Component* comp : c->gameObject()->components()) {
            auto* ig = dynamic_cast<ILayoutIgnorer*>(comp);
            auto* b = dynamic_cast<Behaviour*>(comp);
            if (ig && (!b || b->isActiveAndEnabled()) && ig->ignoreLayout()) ignored = true;
        }
        if (!ignored) rectChildren_.push_back(static_cast<RectTransform*>(c));
    }
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    RectTransform* rt = rectTransform();
    float available = rt ? rt->rect().size()[axis] : 0;
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    if (!rect) return;
    SetChildAlongAxis(rect, axis, pos, rect->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    if (!rect) return;
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::OnEnable() { LayoutRebuilder::AddController(this); }
void LayoutGroup::OnDisable() {
    LayoutRebuilder::RemoveController(this);
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

}  // namespace vessa
