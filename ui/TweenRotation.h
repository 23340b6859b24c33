// TweenRotation: a tween component that animates its object's Euler angles in degrees (local, or world with
// worldSpace), each component blended on its own from `from` to `to` (factor clamped): no shortest-path
// wrapping, so 350 to 10 turns 340 degrees back. The timing and the shared fields are TweenComponent's.
// Script-visible. Main thread.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "ui/TweenComponent.h"

class TweenRotation : public TweenComponent<TweenRotation> {
    VESSA_OBJECT(TweenRotation, vessa::Behaviour)
public:
    TweenRotation() = default;

    vessa::Vector3 from;
    vessa::Vector3 to;
    bool worldSpace = false;
    vessa::AnimationCurve curve = TweenTiming::DefaultCurve();

protected:
    void Update() override { Tick(curve); }

private:
    friend TweenComponent;
    // Writes the value for blend factor f.
    void Apply(float f);
};
