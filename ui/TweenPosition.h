// TweenPosition: a tween component that animates its object's position (local, or world with worldSpace) from
// `from` to `to`, the blend factor clamped to 0..1. The timing and the shared fields are TweenComponent's.
// Script-visible. Main thread.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "ui/TweenComponent.h"

class TweenPosition : public TweenComponent<TweenPosition> {
    VESSA_OBJECT(TweenPosition, vessa::Behaviour)
public:
    TweenPosition() = default;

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
