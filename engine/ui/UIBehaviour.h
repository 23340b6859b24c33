// Base of the UI components: a behaviour told when its rectangle's size changes, when the canvas
// groups or canvases above it change, and asked whether it takes part (IsActive).
#pragma once

#include "engine/core/Behaviour.h"

namespace vessa {

class UIBehaviour : public Behaviour {
    VESSA_OBJECT(UIBehaviour, Behaviour)
public:
    virtual bool IsActive() const { return isActiveAndEnabled(); }
    // The engine UI calls these; components override what they need.
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}

protected:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour&) = default;
};

}  // namespace vessa
