#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace vessa {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect,
                                       const std::function<float(ILayoutElement&)>& property, float defaultValue) {
    if (!rect || !rect->gameObject()) return 0;
    float value = defaultValue;
    int priority = std::numeric_limits<int>::min();
    for (Component* c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        int p = e->layoutPriority();
        if (p < priority) continue;
        float v = property(*e);
        if (v < 0) continue;  // no opinion
        if (p > priority) {
            value = v;
            priority = p;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform* r, int axis) { return axis == 0 ? GetMinWidth(r) : GetMinHeight(r); }
float LayoutUtility::GetPreferredSize(const RectTransform* r, int axis) {
    return axis == 0 ? GetPreferredWidth(r) : GetPreferredHeight(r);
}
float LayoutUtility::GetFlexibleSize(const RectTransform* r, int axis) {
    return axis == 0 ? GetFlexibleWidth(r) : GetFlexibleHeight(r);
}
float LayoutUtility::GetMinWidth(const RectTransform* r) {
    return GetLayoutProperty(r, [](ILayoutElement& e) { return e.minWidth(); }, 0);
}
float LayoutUtility::GetPreferredWidth(const RectTransform* r) {
    return std::max(GetMinWidth(r), GetLayoutProperty(r, [](ILayoutElement& e) { return e.preferredWidth(); }, 0));
}
float LayoutUtility::GetFlexibleWidth(const RectTransform* r) {
    return GetLayoutProperty(r, [](ILayoutElement& e) { return e.flexibleWidth(); }, 0);
}
float LayoutUtility::GetMinHeight(const RectTransform* r) {
    return GetLayoutProperty(r, [](ILayoutElement& e) { return e.minHeight(); }, 0);
}
float LayoutUtility::GetPreferredHeight(const RectTransform* r) {
    return std::max(GetMinHeight(r), GetLayoutProperty(r, [](ILayoutElement& e) { return e.preferredHeight(); }, 0));
}
float LayoutUtility::GetFlexibleHeight(const RectTransform* r) {
    return GetLayoutProperty(r, [](ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace vessa
