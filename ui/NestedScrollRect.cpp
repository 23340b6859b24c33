#include "ui/NestedScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

using namespace vessa;

void NestedScrollRect::Awake() {
    thisScrollRect = GetComponent<ScrollRect>();
    if (!anotherScrollRect) {
        auto views = gameObject()->GetComponentsInParent<ScrollRect>(true);
        if (views.size() >= 2) anotherScrollRect = views[1];
    }
}

void NestedScrollRect::OnBeginDrag(PointerEventData& e) {
    if (ScrollRect* outer = anotherScrollRect.Get()) outer->OnBeginDrag(e);
}

void NestedScrollRect::OnDrag(PointerEventData& e) {
    ScrollRect* outer = anotherScrollRect.Get();
    if (!outer) return;
    Ref<ScrollRect> keep(outer);
    outer->OnDrag(e);
    float a = Vector2::Angle(e.delta(), Vector2(0, 1));
    if (a <= 45 || a >= 135) {
        if (ScrollRect* o = keep.Get()) o->set_enabled(!thisIsUpAndDown);
    } else if (ScrollRect* inner = thisScrollRect.Get()) {
        inner->set_enabled(!thisIsUpAndDown);
    }
}

void NestedScrollRect::OnEndDrag(PointerEventData& e) {
    ScrollRect* outer = anotherScrollRect.Get();
    if (!outer) return;
    outer->OnEndDrag(e);
    outer->set_enabled(true);
    if (ScrollRect* inner = thisScrollRect.Get()) inner->set_enabled(true);
}
