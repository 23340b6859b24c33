#include "engine/ui/StandaloneInputModule.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace vessa {

StandaloneInputModule::StandaloneInputModule(const StandaloneInputModule& o)
    : PointerInputModule(o),
      horizontalAxis_(o.horizontalAxis_),
      verticalAxis_(o.verticalAxis_),
      submitButton_(o.submitButton_),
      cancelButton_(o.cancelButton_),
      actionsPerSecond_(o.actionsPerSecond_),
      repeatDelay_(o.repeatDelay_),
      forceActive_(o.forceActive_) {}

void StandaloneInputModule::ActivateModule() {
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* toSelect = es->currentSelectedGameObject();
    if (!toSelect) toSelect = es->firstSelectedGameObject();
    es->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void StandaloneInputModule::Process() {
    EventSystem* es = eventSystem();
    if (!es || !es->isFocused()) return;
    bool used = SendUpdateEventToSelectedObject();
    if (!ProcessTouchEvents() && Input::mousePresent()) ProcessMouseEvent();
    if (es->sendNavigationEvents()) {
        if (!used) used |= SendMoveEventToSelectedObject();
        if (!used) SendSubmitEventToSelectedObject();
    }
}

bool StandaloneInputModule::ProcessTouchEvents() {
    int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch touch = Input::GetTouch(i);
        if (touch.type == TouchType::Indirect) continue;
        bool pressed = false, released = false;
        PointerEventData* pointer = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(*pointer, pressed, released);
        // A lifted finger keeps its data (it hovers nothing now), so the next tap of that finger
        // can count as a double click.
        if (!released) {
            ProcessMove(*pointer);
            ProcessDrag(*pointer);
        }
    }
    return n > 0;
}

void StandaloneInputModule::ProcessMouseEvent() {
    const MouseState& mouse = GetMousePointerEventData();
    PointerEventData& left = *mouse.left.buttonData;
    ProcessMousePress(mouse.left);
    ProcessMove(left);
    ProcessDrag(left);
    ProcessMousePress(mouse.right);
    ProcessDrag(*mouse.right.buttonData);
    ProcessMousePress(mouse.middle);
    ProcessDrag(*mouse.middle.buttonData);
    if (left.scrollDelta().sqrMagnitude() > 0) {
        GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast().gameObject.Get());
        ExecuteEvents::ExecuteHierarchy(target, left, ExecuteEvents::scrollHandler);
    }
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(selected, data, ExecuteEvents::updateSelectedHandler);
    return data.used();
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    float now = Time::unscaledTime();
    Vector2 move(Input::GetAxisRaw(horizontalAxis_), Input::GetAxisRaw(verticalAxis_));
    if (move.sqrMagnitude() == 0) {
        consecutiveMoveCount_ = 0;
        lastMoveVector_ = Vector2::zero();
        return false;
    }
    bool similar = Vector2::Dot(move, lastMoveVector_) > 0;
    bool allow = lastMoveVector_.sqrMagnitude() == 0;  // newly pressed
    if (!allow) {
        allow = similar && consecutiveMoveCount_ == 1 ? now > prevActionTime_ + repeatDelay_
                                                      : now > prevActionTime_ + 1.0f / actionsPerSecond_;
    }
    if (!allow || !selected) return false;
    AxisEventData& data = GetAxisEventData(move.x, move.y, 0.6f);
    if (data.moveDir() == MoveDirection::None) {
        consecutiveMoveCount_ = 0;
        return false;
    }
    ExecuteEvents::Execute(selected, data, ExecuteEvents::moveHandler);
    if (!similar) consecutiveMoveCount_ = 0;
    ++consecutiveMoveCount_;
    prevActionTime_ = now;
    lastMoveVector_ = move;
    return data.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    BaseEventData& data = GetBaseEventData();
    if (Input::GetButtonDown(submitButton_)) ExecuteEvents::Execute(selected, data, ExecuteEvents::submitHandler);
    if (Input::GetButtonDown(cancelButton_)) ExecuteEvents::Execute(selected, data, ExecuteEvents::cancelHandler);
    return data.used();
}

}  // namespace vessa
