#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIRegistry.h"

namespace vessa {

namespace {
std::vector<Selectable*>& List() {
    static std::vector<Selectable*> list;
    return list;
}
}  // namespace

Selectable::Selectable(const Selectable& o)
    : UIBehaviour(o),
      interactable_(o.interactable_),
      transition_(o.transition_),
      colors_(o.colors_),
      targetGraphic_(o.targetGraphic_) {}

const std::vector<Selectable*>& Selectable::allSelectables() { return List(); }

void Selectable::set_interactable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    Evaluate();
}

void Selectable::set_transition(Transition t) {
    transition_ = t;
    Evaluate(true);
}

void Selectable::set_colors(const ColorBlock& c) {
    colors_ = c;
    Evaluate(true);
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.Get(); }
void Selectable::set_targetGraphic(Graphic* g) {
    targetGraphic_ = g;
    Evaluate(true);
}
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic_.Get()); }
void Selectable::set_image(Image* img) { set_targetGraphic(img); }

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        for (Component* c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c);
            if (!g || !g->enabled()) continue;
            if (!g->interactable()) return false;
            if (g->ignoreParentGroups()) return true;
        }
    }
    return true;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition_ != Transition::ColorTint) return;
    Graphic* g = targetGraphic_.Get();
    if (!g) return;
    Color c = colors_.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors_.normalColor; break;
        case SelectionState::Highlighted: c = colors_.highlightedColor; break;
        case SelectionState::Pressed: c = colors_.pressedColor; break;
        case SelectionState::Selected: c = colors_.selectedColor; break;
        case SelectionState::Disabled: c = colors_.disabledColor; break;
    }
    g->CrossFadeColor(c * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
}

void Selectable::Evaluate(bool instant) {
    if (!isActiveAndEnabled()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button() != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting())
            es->SetSelectedGameObject(gameObject(), &e);
    }
    pointerDown_ = true;
    Evaluate();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button() != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    Evaluate();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Evaluate();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Evaluate();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    Evaluate();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    Evaluate();
}

void Selectable::OnEnable() {
    detail::ListAdd(List(), this);
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        hasSelection_ = true;
    Evaluate(true);
}

void Selectable::OnDisable() {
    detail::ListRemove(List(), this);
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    DoStateTransition(SelectionState::Normal, true);
}

}  // namespace vessa
