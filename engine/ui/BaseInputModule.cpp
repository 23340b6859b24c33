#include "engine/ui/BaseInputModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace vessa {

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const auto& r : candidates)
        if (r.gameObject) return r;
    return RaycastResult{};
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t1 = a->transform(); t1; t1 = t1->parent())
        for (Transform* t2 = b->transform(); t2; t2 = t2->parent())
            if (t1 == t2) return t1->gameObject();
    return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    auto& hovered = data.hovered();
    if (!newEnter || !data.pointerEnter()) {
        auto old = hovered;
        for (auto& h : old)
            if (GameObject* g = h.Get()) ExecuteEvents::Execute(g, data, ExecuteEvents::pointerExitHandler);
        hovered.clear();
        if (!newEnter) {
            data.set_pointerEnter(nullptr);
            return;
        }
    }
    if (data.pointerEnter() == newEnter) return;
    GameObject* common = FindCommonRoot(data.pointerEnter(), newEnter);
    if (GameObject* oldEnter = data.pointerEnter()) {
        for (Transform* t = oldEnter->transform(); t; t = t->parent()) {
            if (common && common->transform() == t) break;
            GameObject* g = t->gameObject();
            ExecuteEvents::Execute(g, data, ExecuteEvents::pointerExitHandler);
            std::erase_if(hovered, [g](const Ref<GameObject>& r) { return r.Get() == g || !r; });
        }
    }
    data.set_pointerEnter(newEnter);
    for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute(t->gameObject(), data, ExecuteEvents::pointerEnterHandler);
        hovered.emplace_back(t->gameObject());
    }
}

BaseEventData& BaseInputModule::GetBaseEventData() {
    baseData_ = BaseEventData(eventSystem());
    return baseData_;
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float deadZone) {
    axisData_ = AxisEventData(eventSystem());
    axisData_.set_moveVector(Vector2(x, y));
    axisData_.set_moveDir(DetermineMoveDirection(x, y, deadZone));
    return axisData_;
}

void BaseInputModule::OnEnable() {
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

void BaseInputModule::OnDisable() {
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

}  // namespace vessa
