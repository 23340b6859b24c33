#include "engine/ui/PointerInputModule.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace vessa {

namespace {
// Presses on the same target closer than this count as one multi-click.
constexpr float kMultiClickInterval = 0.3f;

PointerEventData::FramePressState StateForMouseButton(int b) {
    bool pressed = Input::GetMouseButtonDown(b), released = Input::GetMouseButtonUp(b);
    if (pressed && released) return PointerEventData::FramePressState::PressedAndReleased;
    if (pressed) return PointerEventData::FramePressState::Pressed;
    if (released) return PointerEventData::FramePressState::Released;
    return PointerEventData::FramePressState::NotChanged;
}
}  // namespace

bool PointerInputModule::GetPointerData(int id, PointerEventData*& data, bool create) {
    auto it = pointers_.find(id);
    if (it != pointers_.end()) {
        data = it->second.get();
        return false;
    }
    if (!create) {
        data = nullptr;
        return false;
    }
    auto d = std::make_unique<PointerEventData>(eventSystem());
    d->set_pointerId(id);
    data = d.get();
    pointers_[id] = std::move(d);
    return true;
}

void PointerInputModule::RemovePointerData(PointerEventData* data) {
    if (data) pointers_.erase(data->pointerId());
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* d = GetLastPointerEventData(pointerId);
    return d && d->pointerEnter();
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
    PointerEventData* data = nullptr;
    bool created = GetPointerData(touch.fingerId, data, true);
    data->Reset();
    pressed = created || touch.phase == TouchPhase::Began;
    released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
    if (created) data->set_position(touch.position);
    data->set_delta(pressed ? Vector2::zero() : touch.position - data->position());
    data->set_position(touch.position);
    data->set_button(PointerEventData::InputButton::Left);
    if (touch.phase == TouchPhase::Canceled) {
        data->set_pointerCurrentRaycast(RaycastResult{});
    } else if (EventSystem* es = eventSystem()) {
        es->RaycastAll(*data, m_RaycastResultCache);
        data->set_pointerCurrentRaycast(FindFirstRaycast(m_RaycastResultCache));
        m_RaycastResultCache.clear();
    }
    return data;
}

const PointerInputModule::MouseState& PointerInputModule::GetMousePointerEventData() {
    PointerEventData* left = nullptr;
    bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    Vector3 mp = Input::mousePosition();
    Vector2 pos(mp.x, mp.y);
    if (created) left->set_position(pos);
    left->set_delta(pos - left->position());
    left->set_position(pos);
    left->set_scrollDelta(Input::mouseScrollDelta());
    left->set_button(PointerEventData::InputButton::Left);
    if (EventSystem* es = eventSystem()) {
        es->RaycastAll(*left, m_RaycastResultCache);
        left->set_pointerCurrentRaycast(FindFirstRaycast(m_RaycastResultCache));
        m_RaycastResultCache.clear();
    }
    auto copy = [&](int id, PointerEventData::InputButton button) {
        PointerEventData* d = nullptr;
        GetPointerData(id, d, true);
        d->Reset();
        d->set_position(left->position());
        d->set_delta(left->delta());
        d->set_scrollDelta(left->scrollDelta());
        d->set_pointerCurrentRaycast(left->pointerCurrentRaycast());
        d->set_pointerEnter(left->pointerEnter());
        d->set_button(button);
        return d;
    };
    PointerEventData* right = copy(kMouseRightId, PointerEventData::InputButton::Right);
    PointerEventData* middle = copy(kMouseMiddleId, PointerEventData::InputButton::Middle);
    mouse_.left = {StateForMouseButton(0), left};
    mouse_.right = {StateForMouseButton(1), right};
    mouse_.middle = {StateForMouseButton(2), middle};
    return mouse_;
}

void PointerInputModule::Press(PointerEventData& e, GameObject* currentOverGo) {
    e.set_eligibleForClick(true);
    e.set_delta(Vector2::zero());
    e.set_dragging(false);
    e.set_useDragThreshold(true);
    e.set_pressPosition(e.position());
    e.set_pointerPressRaycast(e.pointerCurrentRaycast());
    DeselectIfSelectionChanged(currentOverGo, e);

    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, e, ExecuteEvents::pointerDownHandler);
    if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    float now = Time::unscaledTime();
    if (newPressed && newPressed == e.lastPress()) {
        float diff = now - e.clickTime();
        e.set_clickCount(diff < kMultiClickInterval ? e.clickCount() + 1 : 1);
    } else {
        e.set_clickCount(1);
    }
    e.set_pointerPress(newPressed);
    e.set_rawPointerPress(currentOverGo);
    e.set_clickTime(now);
    e.set_pointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
    if (GameObject* drag = e.pointerDrag()) ExecuteEvents::Execute(drag, e, ExecuteEvents::initializePotentialDrag);
}

void PointerInputModule::Release(PointerEventData& e, GameObject* currentOverGo) {
    ExecuteEvents::Execute(e.pointerPress(), e, ExecuteEvents::pointerUpHandler);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    if (e.pointerPress() && e.pointerPress() == clickHandler && e.eligibleForClick()) {
        ExecuteEvents::Execute(e.pointerPress(), e, ExecuteEvents::pointerClickHandler);
    } else if (e.pointerDrag() && e.dragging()) {
        ExecuteEvents::ExecuteHierarchy(currentOverGo, e, ExecuteEvents::dropHandler);
    }
    e.set_eligibleForClick(false);
    e.set_pointerPress(nullptr);
    e.set_rawPointerPress(nullptr);
    if (e.pointerDrag() && e.dragging()) ExecuteEvents::Execute(e.pointerDrag(), e, ExecuteEvents::endDragHandler);
    e.set_dragging(false);
    e.set_pointerDrag(nullptr);
}

void PointerInputModule::ProcessTouchPress(PointerEventData& e, bool pressed, bool released) {
    GameObject* currentOverGo = e.pointerCurrentRaycast().gameObject.Get();
    if (pressed) {
        if (e.pointerEnter() != currentOverGo) {
            HandlePointerExitAndEnter(e, currentOverGo);
            e.set_pointerEnter(currentOverGo);
        }
        Press(e, currentOverGo);
    }
    if (released) {
        Release(e, currentOverGo);
        // A lifted finger hovers nothing any more.
        HandlePointerExitAndEnter(e, nullptr);
    }
}

void PointerInputModule::ProcessMousePress(const MouseButtonEventData& data) {
    PointerEventData& e = *data.buttonData;
    GameObject* currentOverGo = e.pointerCurrentRaycast().gameObject.Get();
    if (data.PressedThisFrame()) Press(e, currentOverGo);
    if (data.ReleasedThisFrame()) {
        Release(e, currentOverGo);
        if (currentOverGo != e.pointerEnter()) {
            HandlePointerExitAndEnter(e, nullptr);
            HandlePointerExitAndEnter(e, currentOverGo);
        }
    }
}

void PointerInputModule::ProcessMove(PointerEventData& e) {
    HandlePointerExitAndEnter(e, e.pointerCurrentRaycast().gameObject.Get());
}

bool PointerInputModule::ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold,
                                         bool useDragThreshold) {
    if (!useDragThreshold) return true;
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

void PointerInputModule::ProcessDrag(PointerEventData& e) {
    if (!e.IsPointerMoving() || !e.pointerDrag()) return;
    EventSystem* es = eventSystem();
    float threshold = es ? static_cast<float>(es->pixelDragThreshold()) : 10.0f;
    if (!e.dragging() && ShouldStartDrag(e.pressPosition(), e.position(), threshold, e.useDragThreshold())) {
        ExecuteEvents::Execute(e.pointerDrag(), e, ExecuteEvents::beginDragHandler);
        e.set_dragging(true);
    }
    if (!e.dragging()) return;
    if (e.pointerPress() != e.pointerDrag()) {
        ExecuteEvents::Execute(e.pointerPress(), e, ExecuteEvents::pointerUpHandler);
        e.set_eligibleForClick(false);
        e.set_pointerPress(nullptr);
        e.set_rawPointerPress(nullptr);
    }
    ExecuteEvents::Execute(e.pointerDrag(), e, ExecuteEvents::dragHandler);
}

void PointerInputModule::ClearSelection() {
    for (auto& [id, d] : pointers_) HandlePointerExitAndEnter(*d, nullptr);
    pointers_.clear();
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, &GetBaseEventData());
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent) {
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectable != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &pointerEvent);
}

}  // namespace vessa
