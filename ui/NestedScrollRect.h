// NestedScrollRect: a scroll view inside another one that scrolls the other way. It sits beside the
// inner view and hands every drag to the outer view too; by the drag's direction (within 45° of
// vertical or not) one of the two is switched off for the rest of the drag, so only the view that
// scrolls that way moves; both are on again when the drag ends. The outer view is the second scroll
// view up the parents (this object's own is the first) unless set; without one the component does
// nothing and the inner view drags alone. Not script-visible. Main thread.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ScrollRect.h"

class NestedScrollRect : public vessa::Behaviour,
                         public vessa::IBeginDragHandler,
                         public vessa::IDragHandler,
                         public vessa::IEndDragHandler {
    VESSA_OBJECT(NestedScrollRect, vessa::Behaviour)
public:
    NestedScrollRect() = default;
    NestedScrollRect(const NestedScrollRect&) = default;

    vessa::Ref<vessa::ScrollRect> anotherScrollRect;
    bool thisIsUpAndDown = true;
    vessa::Ref<vessa::ScrollRect> thisScrollRect;

    void OnBeginDrag(vessa::PointerEventData& e) override;
    void OnDrag(vessa::PointerEventData& e) override;
    void OnEndDrag(vessa::PointerEventData& e) override;

protected:
    void Awake() override;
};
