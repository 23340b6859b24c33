#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace vessa {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button() != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace vessa
