#include "engine/ui/EventTrigger.h"

#include "engine/ui/AxisEventData.h"
#include "engine/ui/PointerEventData.h"

namespace vessa {

void EventTrigger::Execute(EventTriggerType id, BaseEventData& data) {
    for (size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i].eventID != id) continue;
        TriggerEvent callback = triggers_[i].callback;  // a listener may change the list
        callback.Invoke(data);
    }
}

void EventTrigger::OnPointerEnter(PointerEventData& e) { Execute(EventTriggerType::PointerEnter, e); }
void EventTrigger::OnPointerExit(PointerEventData& e) { Execute(EventTriggerType::PointerExit, e); }
void EventTrigger::OnPointerDown(PointerEventData& e) { Execute(EventTriggerType::PointerDown, e); }
void EventTrigger::OnPointerUp(PointerEventData& e) { Execute(EventTriggerType::PointerUp, e); }
void EventTrigger::OnPointerClick(PointerEventData& e) { Execute(EventTriggerType::PointerClick, e); }
void EventTrigger::OnInitializePotentialDrag(PointerEventData& e) {
    Execute(EventTriggerType::InitializePotentialDrag, e);
}
void EventTrigger::OnBeginDrag(PointerEventData& e) { Execute(EventTriggerType::BeginDrag, e); }
void EventTrigger::OnDrag(PointerEventData& e) { Execute(EventTriggerType::Drag, e); }
void EventTrigger::OnEndDrag(PointerEventData& e) { Execute(EventTriggerType::EndDrag, e); }
void EventTrigger::OnDrop(PointerEventData& e) { Execute(EventTriggerType::Drop, e); }
void EventTrigger::OnScroll(PointerEventData& e) { Execute(EventTriggerType::Scroll, e); }
void EventTrigger::OnUpdateSelected(BaseEventData& e) { Execute(EventTriggerType::UpdateSelected, e); }
void EventTrigger::OnSelect(BaseEventData& e) { Execute(EventTriggerType::Select, e); }
void EventTrigger::OnDeselect(BaseEventData& e) { Execute(EventTriggerType::Deselect, e); }
void EventTrigger::OnMove(AxisEventData& e) { Execute(EventTriggerType::Move, e); }
void EventTrigger::OnSubmit(BaseEventData& e) { Execute(EventTriggerType::Submit, e); }
void EventTrigger::OnCancel(BaseEventData& e) { Execute(EventTriggerType::Cancel, e); }

}  // namespace vessa
