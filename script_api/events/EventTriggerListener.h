// EventTriggerListener: the pointer-event component of UI objects. It takes over nine of the event
// trigger's handlers (enter, exit, down, up, click, begin drag, drag, end drag, drop; the others keep
// the trigger's behaviour) and turns them into ten handler slots: click, double click, long click,
// long-up click, hover, press, drag start, drag, drag end and drop. Every handler first records the
// event as the class-wide last event (record, position, press position), shared by all listeners.
//
// The long click has its own timer: a press with a long-click handler notes the real time and puts
// the listener's timer step on the per-frame callback list; the step fires the long click once, at
// the first frame at least longClickTime after the press, while the pointer is still down. A
// release, a drag movement, or disabling or destroying the listener stops the timer and takes the
// step off the list. A long-up click fires on a release at least longUpClickTime after the press
// that the listener saw while its long-up handler was set; the press time is forgotten at every
// release, so a later release without a new press never counts. Times are real time since start-up,
// not scaled game time. Slots hold framework functions or script functions (scripts may set them
// directly); a script function of a released VM is skipped. Main thread.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "script_api/base/ScriptDelegate.h"

class EventTriggerListener : public vessa::EventTrigger {
    VESSA_OBJECT(EventTriggerListener, vessa::EventTrigger)
public:
    using GameObject = vessa::GameObject;
    using VoidDelegate = Game::Vek::ScriptDelegate<GameObject*>;
    using BoolDelegate = Game::Vek::ScriptDelegate<GameObject*, bool>;
    using VectorDelegate = Game::Vek::ScriptDelegate<GameObject*, vessa::Vector2>;
    using ObjectDelegate = Game::Vek::ScriptDelegate<GameObject*, GameObject*>;

    // A start time that never makes a release count as a long-up click.
    static constexpr float kNoTime = 2147483648.0f;

    EventTriggerListener() = default;
    // A copy keeps its hold times; handlers and the timer belong to the original.
    EventTriggerListener(const EventTriggerListener& o)
        : EventTrigger(o), longClickTime(o.longClickTime), longUpClickTime(o.longUpClickTime) {}

    // The object's listener, added when it has none; null for no object.
    static EventTriggerListener* Get(GameObject* go);

    // ---- handler slots ----
    VoidDelegate onClick;
    VoidDelegate onDoubleClick;
    VoidDelegate onLongClick;
    VoidDelegate onLongUpClick;
    BoolDelegate onHover;
    BoolDelegate onPress;
    VoidDelegate onDragStart;
    VoidDelegate onDragEnd;
    VectorDelegate onDrag;
    ObjectDelegate onDrop;

    // ---- the last event handled by any listener ----
    static inline std::shared_ptr<vessa::PointerEventData> lastEventData;  // a copy of the record
    static inline vessa::Vector2 lastEventPos;
    static inline vessa::Vector2 lastPressPos;

    // ---- timing ----
    float longClickTime = 0.5f;
    float longUpClickTime = 0.5f;
    float startLongClickTime = kNoTime;
    float startLongUpClickTime = kNoTime;
    bool isLongClickTimer = false;

    // Empties the ten slots; times and the timer are left as they are.
    void Clear();

    void OnPointerEnter(vessa::PointerEventData& eventData) override;
    void OnPointerExit(vessa::PointerEventData& eventData) override;
    void OnPointerDown(vessa::PointerEventData& eventData) override;
    void OnPointerUp(vessa::PointerEventData& eventData) override;
    void OnPointerClick(vessa::PointerEventData& eventData) override;
    void OnBeginDrag(vessa::PointerEventData& eventData) override;
    void OnDrag(vessa::PointerEventData& eventData) override;
    void OnEndDrag(vessa::PointerEventData& eventData) override;
    void OnDrop(vessa::PointerEventData& eventData) override;

    // The timer step the per-frame callback list runs while the long-click timer is on.
    void LongClickTimerStep();

    // The class-wide last event back to its start (tests).
    static void ResetLastEvent();

protected:
    void OnDisable() override;

private:
    void Remember(const vessa::PointerEventData& eventData);
    void StopLongClickTimer();
    void AddTimerStep();
    void RemoveTimerStep();
};
