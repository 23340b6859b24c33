// UITouchPass: a transparent layer that hands every pointer event on to what lies below it. For an
// event of one kind it raycasts the UI under the pointer and walks the hits front to back, skipping
// its own (blocking) object: the first hit whose object or ancestor handles that kind receives the
// event, unless that handler carries a UITouchPass of its own (then the event stops); a hit without
// a handler that is a raycast-target graphic stops the event. Drag, end-drag and scroll go to the
// object that took the passed potential-drag event (CacheGameObject), held until end drag. Events
// without pointer data are not passed. Pointer exit is not handled. Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RaycastResult.h"

class UITouchPass : public vessa::Behaviour,
                    public vessa::IPointerClickHandler,
                    public vessa::IPointerDownHandler,
                    public vessa::IPointerUpHandler,
                    public vessa::IPointerEnterHandler,
                    public vessa::ISelectHandler,
                    public vessa::IDeselectHandler,
                    public vessa::ISubmitHandler,
                    public vessa::IMoveHandler,
                    public vessa::IInitializePotentialDragHandler,
                    public vessa::IBeginDragHandler,
                    public vessa::IDragHandler,
                    public vessa::IEndDragHandler,
                    public vessa::IScrollHandler {
    VESSA_OBJECT(UITouchPass, vessa::Behaviour)
public:
    UITouchPass() = default;
    UITouchPass(const UITouchPass& o) : Behaviour(o) {}

    vessa::Ref<vessa::GameObject> CacheGameObject;
    std::vector<vessa::RaycastResult> result;

    void OnPointerClick(vessa::PointerEventData& e) override;
    void OnPointerDown(vessa::PointerEventData& e) override;
    void OnPointerUp(vessa::PointerEventData& e) override;
    void OnPointerEnter(vessa::PointerEventData& e) override;
    void OnSelect(vessa::BaseEventData& e) override;
    void OnDeselect(vessa::BaseEventData& e) override;
    void OnSubmit(vessa::BaseEventData& e) override;
    void OnMove(vessa::AxisEventData& e) override;
    void OnInitializePotentialDrag(vessa::PointerEventData& e) override;
    void OnBeginDrag(vessa::PointerEventData& e) override;
    void OnDrag(vessa::PointerEventData& e) override;
    void OnEndDrag(vessa::PointerEventData& e) override;
    void OnScroll(vessa::PointerEventData& e) override;

    // The shared pass for one handler kind: the object that received the event, or none.
    template <class H>
    vessa::GameObject* Pass(vessa::BaseEventData& data, vessa::ExecuteEvents::EventFunction<H> fn);
};
