// A clickable control: a left click (or a submit while selected) on an interactable, active button
// invokes onClick, which holds persistent listeners (from templates) and run-time ones (from code).
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace vessa {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    VESSA_OBJECT(Button, Selectable)
public:
    class ButtonClickedEvent : public UIEvent<> {};

    Button() = default;
    // A copy keeps the persistent listeners only, as a template would give them.
    Button(const Button& o) : Selectable(o), onClick_(o.onClick_) { onClick_.RemoveAllListeners(); }

    ButtonClickedEvent& onClick() { return onClick_; }
    void set_onClick(const ButtonClickedEvent& e) { onClick_ = e; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();
    ButtonClickedEvent onClick_;
};

}  // namespace vessa
