#include "script_api/events/EventTriggerListener.h"

#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "launcher/scene/GameObjectExtend.h"
#include "ui/UIUpdateHelper.h"

namespace {

float Now() {
    return vessa::Time::realtimeSinceStartup();
}

// Calls a slot through a copy, so a handler may replace its own slot (or clear the listener) while
// it runs. Returns false when the handler destroyed the listener, so the caller stops there.
template <class Slot, class... A>
bool Fire(EventTriggerListener* self, const Slot& slot, A... args) {
    if (!slot.IsCallable()) return true;
    vessa::Ref<EventTriggerListener> alive(self);
    Slot copy = slot;
    copy(args...);
    return alive.Get() != nullptr;
}

}  // namespace

EventTriggerListener* EventTriggerListener::Get(GameObject* go) {
    return GameObjectExtend::TryGetComponent<EventTriggerListener>(go);
}

void EventTriggerListener::Clear() {
    onClick = nullptr;
    onDoubleClick = nullptr;
    onLongClick = nullptr;
    onLongUpClick = nullptr;
    onHover = nullptr;
    onPress = nullptr;
    onDragStart = nullptr;
    onDragEnd = nullptr;
    onDrag = nullptr;
    onDrop = nullptr;
}

void EventTriggerListener::Remember(const vessa::PointerEventData& eventData) {
    lastEventData = std::make_shared<vessa::PointerEventData>(eventData);
    lastEventPos = eventData.position();
    lastPressPos = eventData.pressPosition();
}

void EventTriggerListener::OnPointerEnter(vessa::PointerEventData& eventData) {
    Remember(eventData);
    Fire(this, onHover, gameObject(), true);
}

void EventTriggerListener::OnPointerExit(vessa::PointerEventData& eventData) {
    Remember(eventData);
    Fire(this, onHover, gameObject(), false);
}

void EventTriggerListener::OnPointerDown(vessa::PointerEventData& eventData) {
    Remember(eventData);
    if (!Fire(this, onPress, gameObject(), true)) return;
    if (onLongClick) {
        isLongClickTimer = true;
        startLongClickTime = Now();
        AddTimerStep();
    }
    if (onLongUpClick) startLongUpClickTime = Now();
}

void EventTriggerListener::OnPointerUp(vessa::PointerEventData& eventData) {
    Remember(eventData);
    // The release's own bookkeeping comes before any handler runs, so a failing press handler cannot
    // leave the timer running after the pointer is up. The press time is used by this release only:
    // a later release without a press of its own must not be measured against it.
    if (isLongClickTimer) StopLongClickTimer();
    float pressedAt = startLongUpClickTime;
    startLongUpClickTime = kNoTime;
    if (!Fire(this, onPress, gameObject(), false)) return;
    if (onLongUpClick && Now() - pressedAt >= longUpClickTime) Fire(this, onLongUpClick, gameObject());
}

void EventTriggerListener::OnPointerClick(vessa::PointerEventData& eventData) {
    Remember(eventData);
    if (onClick && !eventData.dragging()) {
        if (!Fire(this, onClick, gameObject())) return;
    }
    if (eventData.clickCount() == 2 && onDoubleClick) Fire(this, onDoubleClick, gameObject());
}

void EventTriggerListener::OnBeginDrag(vessa::PointerEventData& eventData) {
    Remember(eventData);
    Fire(this, onDragStart, gameObject());
}

void EventTriggerListener::OnDrag(vessa::PointerEventData& eventData) {
    Remember(eventData);
    // A drag cancels a pending long click (before the handler, which may fail).
    if (isLongClickTimer) StopLongClickTimer();
    Fire(this, onDrag, gameObject(), eventData.delta());
}

void EventTriggerListener::OnEndDrag(vessa::PointerEventData& eventData) {
    Remember(eventData);
    Fire(this, onDragEnd, gameObject());
}

void EventTriggerListener::OnDrop(vessa::PointerEventData& eventData) {
    Remember(eventData);
    Fire(this, onDrop, gameObject(), eventData.pointerDrag());
}

void EventTriggerListener::LongClickTimerStep() {
    if (!isLongClickTimer) {
        RemoveTimerStep();
        return;
    }
    if (Now() - startLongClickTime < longClickTime) return;
    isLongClickTimer = false;
    RemoveTimerStep();
    Fire(this, onLongClick, gameObject());
}

void EventTriggerListener::StopLongClickTimer() {
    isLongClickTimer = false;
    RemoveTimerStep();
}

// The step is identified by listener and method, so adding it twice keeps one entry and a freshly
// made callback finds it again for removal.
void EventTriggerListener::AddTimerStep() {
    UIUpdateHelper::AddUpdateCall(
        UIUpdateHelper::UpdateCall(this, &EventTriggerListener::LongClickTimerStep));
}

void EventTriggerListener::RemoveTimerStep() {
    UIUpdateHelper::RemoveUpdateCall(
        UIUpdateHelper::UpdateCall(this, &EventTriggerListener::LongClickTimerStep));
}

void EventTriggerListener::OnDisable() {
    // Also runs before destruction, so a destroyed listener never leaves its step on the list.
    if (isLongClickTimer) StopLongClickTimer();
    EventTrigger::OnDisable();
}

void EventTriggerListener::ResetLastEvent() {
    lastEventData.reset();
    lastEventPos = vessa::Vector2();
    lastPressPos = vessa::Vector2();
}
