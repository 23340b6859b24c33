#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/FrameHooks.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIRegistry.h"

namespace vessa {

namespace {

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

Ref<EventSystem>& Chosen() {
    static Ref<EventSystem> chosen;
    return chosen;
}

FrameHooks& Hooks() {
    static FrameHooks hooks([](Player& p) {
        p.AddHook(PlayerPhase::Events, [] {
            if (EventSystem* es = EventSystem::current()) es->Tick();
        });
    });
    return hooks;
}

}  // namespace

EventSystem::EventSystem(const EventSystem& o)
    : UIBehaviour(o),
      sendNavigationEvents_(o.sendNavigationEvents_),
      pixelDragThreshold_(o.pixelDragThreshold_),
      firstSelected_(o.firstSelected_) {}

EventSystem* EventSystem::current() {
    if (EventSystem* es = Chosen().Get(); es && es->isActiveAndEnabled()) return es;
    return Systems().empty() ? nullptr : Systems().front();
}

void EventSystem::set_current(EventSystem* es) {
    Chosen() = es;
    if (es) {
        auto& list = Systems();
        auto it = std::find(list.begin(), list.end(), es);
        if (it != list.end()) std::rotate(list.begin(), it, it + 1);
    }
}

void EventSystem::OnEnable() {
    Hooks().Ensure();
    detail::ListAdd(Systems(), this);
    UpdateModules();
}

void EventSystem::OnDisable() {
    if (BaseInputModule* m = currentModule_.Get()) m->DeactivateModule();
    currentModule_ = nullptr;
    detail::ListRemove(Systems(), this);
}

void EventSystem::UpdateModules() {
    modules_.clear();
    GameObject* go = gameObject();
    if (!go) return;
    for (Component* c : go->components())
        if (auto* m = dynamic_cast<BaseInputModule*>(c); m && m->isActiveAndEnabled()) modules_.emplace_back(m);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    if (selecting_) {
        Debug::LogError("Attempting to select " + (selected ? selected->name() : std::string("null")) +
                        " while already selecting an object.");
        return;
    }
    if (selected == selected_.Get()) return;
    selecting_ = true;
    BaseEventData own(this);
    BaseEventData& data = pointer ? *pointer : own;
    ExecuteEvents::Execute(selected_.Get(), data, ExecuteEvents::deselectHandler);
    selected_ = selected;
    ExecuteEvents::Execute(selected_.Get(), data, ExecuteEvents::selectHandler);
    selecting_ = false;
}

bool EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs) {
    BaseRaycaster* lm = lhs.module.Get();
    BaseRaycaster* rm = rhs.module.Get();
    if (lm != rm && lm && rm) {
        Camera* lc = lm->eventCamera();
        Camera* rc = rm->eventCamera();
        if (lc && rc && lc->depth() != rc->depth()) return lc->depth() > rc->depth();
        if (lm->sortOrderPriority() != rm->sortOrderPriority()) return lm->sortOrderPriority() > rm->sortOrderPriority();
        if (lm->renderOrderPriority() != rm->renderOrderPriority())
            return lm->renderOrderPriority() > rm->renderOrderPriority();
    }
    if (lhs.sortingLayer != rhs.sortingLayer) {
        int lv = SortingLayer::GetLayerValueFromID(lhs.sortingLayer);
        int rv = SortingLayer::GetLayerValueFromID(rhs.sortingLayer);
        if (lv != rv) return lv > rv;
    }
    if (lhs.sortingOrder != rhs.sortingOrder) return lhs.sortingOrder > rhs.sortingOrder;
    if (lhs.depth != rhs.depth && lm && rm && lm->rootRaycaster() == rm->rootRaycaster()) return lhs.depth > rhs.depth;
    if (lhs.distance != rhs.distance) return lhs.distance < rhs.distance;
    return lhs.index < rhs.index;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    std::vector<Ref<BaseRaycaster>> casters(BaseRaycaster::GetRaycasters().begin(), BaseRaycaster::GetRaycasters().end());
    for (auto& r : casters) {
        BaseRaycaster* rc = r.Get();
        if (!rc || !rc->IsActive()) continue;
        try {
            rc->Raycast(eventData, results);
        } catch (...) {
            Debug::LogCurrentException(rc->GetType().name + ".Raycast");
        }
    }
    std::stable_sort(results.begin(), results.end(), RaycastComparer);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = currentModule_.Get();
    return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::Tick() {
    if (!isActiveAndEnabled()) return;
    if (!started_) {
        started_ = true;
        if (GameObject* first = firstSelected_.Get()) SetSelectedGameObject(first);
    }
    UpdateModules();
    auto modules = modules_;
    for (auto& r : modules)
        if (BaseInputModule* m = r.Get()) m->UpdateModule();
    // The first supported module that wants to run becomes current.
    BaseInputModule* chosen = nullptr;
    for (auto& r : modules) {
        BaseInputModule* m = r.Get();
        if (m && m->IsModuleSupported() && m->ShouldActivateModule()) {
            chosen = m;
            break;
        }
    }
    if (!chosen) {
        for (auto& r : modules)
            if (BaseInputModule* m = r.Get(); m && m->IsModuleSupported()) {
                chosen = m;
                break;
            }
    }
    if (chosen != currentModule_.Get()) {
        if (BaseInputModule* old = currentModule_.Get()) old->DeactivateModule();
        currentModule_ = chosen;
        if (chosen) chosen->ActivateModule();
    }
    if (BaseInputModule* m = currentModule_.Get()) {
        try {
            m->Process();
        } catch (...) {
            Debug::LogCurrentException(m->GetType().name + ".Process");
        }
    }
}

}  // namespace vessa
