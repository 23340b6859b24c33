// Base of the controls a pointer can use (buttons, scroll bars, input fields): whether it can be
// used (its own switch and every canvas group above), its state (normal, highlighted while the
// pointer is over it, pressed while held, selected, disabled) and the colour tint of its target
// graphic in each state (applied at once: fades are instant here). A press selects it.
#pragma once

#include <vector>

#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class Graphic;
class Image;

class Selectable : public UIBehaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    VESSA_OBJECT(Selectable, UIBehaviour)
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable() = default;
    Selectable(const Selectable& o);

    bool interactable() const { return interactable_; }
    void set_interactable(bool on);
    Transition transition() const { return transition_; }
    void set_transition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void set_colors(const ColorBlock& c);
    Graphic* targetGraphic() const;
    void set_targetGraphic(Graphic* g);
    Image* image() const;
    void set_image(Image* img);

    // Its own switch and every enabled canvas group above (up to one that ignores its parents).
    virtual bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool IsPressed() const { return IsActive() && pointerDown_; }
    bool IsHighlighted() const { return IsActive() && pointerInside_; }
    // Makes this the event system's selected object.
    virtual void Select();

    // Enabled selectables, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override { Evaluate(true); }
    virtual void DoStateTransition(SelectionState state, bool instant);
    void Evaluate(bool instant = false);

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
};

}  // namespace vessa
