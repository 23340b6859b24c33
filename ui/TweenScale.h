// TweenScale: a tween component that animates its object's local scale from `from` to `to` (factor clamped).
// The timing and the shared fields are TweenComponent's. Script-visible. Main thread.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "ui/TweenComponent.h"

class TweenScale : public TweenComponent<TweenScale> {
    VESSA_OBJECT(TweenScale, vessa::Behaviour)
public:
    TweenScale() = default;

    vessa::Vector3 from;
    vessa::Vector3 to;
    vessa::AnimationCurve curve = TweenTiming::DefaultCurve();

protected:
    void Update() override { Tick(curve); }

private:
    friend TweenComponent;
    // Writes the value for blend factor f.
    void Apply(float f);
};
