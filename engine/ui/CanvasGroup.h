// Settings shared by a subtree of UI: an alpha that multiplies the graphics' alpha, whether its
// selectables can be used, and whether its graphics block pointer raycasts. Groups combine with the
// groups above them unless ignoreParentGroups is set.
#pragma once

#include "engine/render/Camera.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class CanvasGroup : public UIBehaviour, public ICanvasRaycastFilter {
    VESSA_OBJECT(CanvasGroup, UIBehaviour)
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const { return alpha_; }
    void set_alpha(float a) { alpha_ = Mathf::Clamp01(a); }
    bool interactable() const { return interactable_; }
    void set_interactable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void set_blocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void set_ignoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) override { return blocksRaycasts_; }

private:
    void Notify();
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace vessa
