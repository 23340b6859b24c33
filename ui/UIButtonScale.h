// UIButtonScale: scale feedback on a press. Pointer down tweens the target's local scale to
// pressDown; pointer up tweens it to pressUp and, when that completes, back to the rest scale
// (originScale); each tween lasts `duration`. With scaleMultipy the two scales are factors of the
// rest scale. At most one tween runs: a new press or release kills the running one without
// completing it. Pointer exit snaps the scale back (the running tween keeps going). Disabling or
// destroying the component kills the tween and restores the rest scale; the tweens die with their
// target. Script-visible. Main thread.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventInterfaces.h"

class UIButtonScale : public vessa::Behaviour,
                      public vessa::IPointerDownHandler,
                      public vessa::IPointerUpHandler,
                      public vessa::IPointerExitHandler {
    VESSA_OBJECT(UIButtonScale, vessa::Behaviour)
public:
    UIButtonScale() = default;
    UIButtonScale(const UIButtonScale& o);

    vessa::Ref<vessa::Transform> tweenTarget;
    vessa::Vector3 pressDown{0.85f, 0.85f, 0.85f};
    vessa::Vector3 pressUp{1.1f, 1.1f, 1.1f};
    float duration = 0.15f;
    bool scaleMultipy = false;
    vessa::Vector3 mOriginScale = vessa::Vector3::one();
    vessa::Tween scaleTween;

    const vessa::Vector3& originScale() const { return mOriginScale; }
    void set_originScale(const vessa::Vector3& s) { mOriginScale = s; }

    void OnPointerDown(vessa::PointerEventData& e) override;
    void OnPointerUp(vessa::PointerEventData& e) override;
    void OnPointerExit(vessa::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopTween();
    void Restore();
    vessa::Vector3 Goal(const vessa::Vector3& v) const;
};
