#include "ui/UITouchPass.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace vessa;

template <class H>
GameObject* UITouchPass::Pass(BaseEventData& data, ExecuteEvents::EventFunction<H> fn) {
    auto* pointer = dynamic_cast<PointerEventData*>(&data);
    if (!pointer) return nullptr;
    GameObject* blocking = pointer->pointerCurrentRaycast().gameObject.Get();
    if (!blocking) blocking = pointer->pointerDrag();
    EventSystem* es = EventSystem::current();
    if (!es) return nullptr;
    result.clear();
    es->RaycastAll(*pointer, result);
    auto hits = result;  // a handler may raycast through this component again
    for (auto& hit : hits) {
        GameObject* go = hit.gameObject.Get();
        if (!go || go == blocking) continue;
        if (GameObject* handler = ExecuteEvents::GetEventHandler<H>(go)) {
            if (handler->GetComponent<UITouchPass>()) return nullptr;
            Ref<GameObject> keep(handler);
            ExecuteEvents::Execute<H>(handler, data, fn);
            return keep.Get();
        }
        auto* g = go->GetComponent<Graphic>();
        if (g && g->raycastTarget()) return nullptr;
    }
    return nullptr;
}

void UITouchPass::OnPointerClick(PointerEventData& e) {
    Pass<IPointerClickHandler>(e, ExecuteEvents::pointerClickHandler);
}

void UITouchPass::OnPointerDown(PointerEventData& e) {
    Pass<IPointerDownHandler>(e, ExecuteEvents::pointerDownHandler);
    if (Input::GetButtonDown("Submit"))
        ExecuteEvents::Execute<ISubmitHandler>(e.pointerCurrentRaycast().gameObject.Get(), e,
                                               ExecuteEvents::submitHandler);
}

void UITouchPass::OnPointerUp(PointerEventData& e) {
    Pass<IPointerUpHandler>(e, ExecuteEvents::pointerUpHandler);
}
void UITouchPass::OnPointerEnter(PointerEventData& e) {
    Pass<IPointerEnterHandler>(e, ExecuteEvents::pointerEnterHandler);
}
void UITouchPass::OnSelect(BaseEventData& e) {
    Pass<ISelectHandler>(e, ExecuteEvents::selectHandler);
}
void UITouchPass::OnDeselect(BaseEventData& e) {
    Pass<IDeselectHandler>(e, ExecuteEvents::deselectHandler);
}
void UITouchPass::OnSubmit(BaseEventData& e) {
    Pass<ISubmitHandler>(e, ExecuteEvents::submitHandler);
}
void UITouchPass::OnMove(AxisEventData& e) {
    Pass<IMoveHandler>(e, ExecuteEvents::moveHandler);
}

void UITouchPass::OnInitializePotentialDrag(PointerEventData& e) {
    CacheGameObject = Pass<IInitializePotentialDragHandler>(e, ExecuteEvents::initializePotentialDrag);
}

void UITouchPass::OnBeginDrag(PointerEventData& e) {
    Pass<IBeginDragHandler>(e, ExecuteEvents::beginDragHandler);
}

void UITouchPass::OnDrag(PointerEventData& e) {
    if (GameObject* go = CacheGameObject.Get())
        ExecuteEvents::Execute<IDragHandler>(go, e, ExecuteEvents::dragHandler);
}

void UITouchPass::OnEndDrag(PointerEventData& e) {
    if (GameObject* go = CacheGameObject.Get())
        ExecuteEvents::Execute<IEndDragHandler>(go, e, ExecuteEvents::endDragHandler);
    CacheGameObject = nullptr;
}

void UITouchPass::OnScroll(PointerEventData& e) {
    if (GameObject* go = CacheGameObject.Get())
        ExecuteEvents::Execute<IScrollHandler>(go, e, ExecuteEvents::scrollHandler);
}
