// Delivers an event to the handlers of one kind on an object: Execute calls every live component
// of the object that implements the handler interface (in component order; disabled behaviours and
// inactive objects receive nothing) and tells whether there was one; ExecuteHierarchy tries the
// object, then each parent, and stops at the first that handled it; GetEventHandler finds that
// object without sending anything. A handler that throws is logged and the others still run.
//
//   ExecuteEvents::Execute(go, data, ExecuteEvents::pointerClickHandler);
#pragma once

#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/AxisEventData.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

namespace vessa {

class ExecuteEvents {
public:
    template <class T>
    using EventFunction = void (*)(T* handler, BaseEventData& eventData);

    template <class T>
    static T& ValidateEventData(BaseEventData& data) {
        auto* d = dynamic_cast<T*>(&data);
        if (!d) throw std::invalid_argument("event data of the wrong kind for this handler");
        return *d;
    }

    template <class T>
    static void GetEventList(GameObject* go, std::vector<Ref<Component>>& out) {
        out.clear();
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return;
        for (Component* c : go->components()) {
            if (!dynamic_cast<T*>(c)) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            out.emplace_back(c);
        }
    }

    template <class T>
    static bool Execute(GameObject* target, BaseEventData& data, EventFunction<T> functor) {
        std::vector<Ref<Component>> handlers;
        GetEventList<T>(target, handlers);
        for (auto& r : handlers) {
            Component* c = r.Get();
            T* h = c ? dynamic_cast<T*>(c) : nullptr;
            if (!h) continue;
            try {
                functor(h, data);
            } catch (...) {
                Debug::LogCurrentException(c->GetType().name + " event handler");
            }
        }
        return !handlers.empty();
    }

    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& data, EventFunction<T> functor) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
            Ref<Transform> keep(t);  // a handler may destroy what it handles
            if (Execute(t->gameObject(), data, functor)) return t->gameObject();
            if (!keep) return nullptr;
        }
        return nullptr;
    }

    template <class T>
    static bool CanHandleEvent(GameObject* go) {
        std::vector<Ref<Component>> handlers;
        GetEventList<T>(go, handlers);
        return !handlers.empty();
    }

    template <class T>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
            if (CanHandleEvent<T>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // The event functions, one per handler kind.
    static void pointerEnterHandler(IPointerEnterHandler* h, BaseEventData& d) {
        h->OnPointerEnter(ValidateEventData<PointerEventData>(d));
    }
    static void pointerExitHandler(IPointerExitHandler* h, BaseEventData& d) {
        h->OnPointerExit(ValidateEventData<PointerEventData>(d));
    }
    static void pointerDownHandler(IPointerDownHandler* h, BaseEventData& d) {
        h->OnPointerDown(ValidateEventData<PointerEventData>(d));
    }
    static void pointerUpHandler(IPointerUpHandler* h, BaseEventData& d) {
        h->OnPointerUp(ValidateEventData<PointerEventData>(d));
    }
    static void pointerClickHandler(IPointerClickHandler* h, BaseEventData& d) {
        h->OnPointerClick(ValidateEventData<PointerEventData>(d));
    }
    static void initializePotentialDrag(IInitializePotentialDragHandler* h, BaseEventData& d) {
        h->OnInitializePotentialDrag(ValidateEventData<PointerEventData>(d));
    }
    static void beginDragHandler(IBeginDragHandler* h, BaseEventData& d) {
        h->OnBeginDrag(ValidateEventData<PointerEventData>(d));
    }
    static void dragHandler(IDragHandler* h, BaseEventData& d) { h->OnDrag(ValidateEventData<PointerEventData>(d)); }
    static void endDragHandler(IEndDragHandler* h, BaseEventData& d) {
        h->OnEndDrag(ValidateEventData<PointerEventData>(d));
    }
    static void dropHandler(IDropHandler* h, BaseEventData& d) { h->OnDrop(ValidateEventData<PointerEventData>(d)); }
    static void scrollHandler(IScrollHandler* h, BaseEventData& d) {
        h->OnScroll(ValidateEventData<PointerEventData>(d));
    }
    static void updateSelectedHandler(IUpdateSelectedHandler* h, BaseEventData& d) { h->OnUpdateSelected(d); }
    static void selectHandler(ISelectHandler* h, BaseEventData& d) { h->OnSelect(d); }
    static void deselectHandler(IDeselectHandler* h, BaseEventData& d) { h->OnDeselect(d); }
    static void moveHandler(IMoveHandler* h, BaseEventData& d) { h->OnMove(ValidateEventData<AxisEventData>(d)); }
    static void submitHandler(ISubmitHandler* h, BaseEventData& d) { h->OnSubmit(d); }
    static void cancelHandler(ICancelHandler* h, BaseEventData& d) { h->OnCancel(d); }
};

}  // namespace vessa
