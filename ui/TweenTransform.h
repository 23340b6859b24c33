// TweenTransform: a tween component that animates any of its object's position, Euler angles and local scale
// at once, each blended on its own (factor clamped) and applied only when its switch is on; position and
// rotation are world values with worldSpace. The timing and the shared fields are TweenComponent's.
// Script-visible. Main thread.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "ui/TweenComponent.h"

class TweenTransform : public TweenComponent<TweenTransform> {
    VESSA_OBJECT(TweenTransform, vessa::Behaviour)
public:
    TweenTransform() = default;

    bool bTweenPosition = false;
    bool bTweenRotation = false;
    bool bTweenScale = false;
    vessa::Vector3 fromPosition;
    vessa::Vector3 toPosition;
    vessa::Vector3 fromRotation;
    vessa::Vector3 toRotation;
    vessa::Vector3 fromScale;
    vessa::Vector3 toScale;
    bool worldSpace = false;
    vessa::AnimationCurve curve = TweenTiming::DefaultCurve();

protected:
    void Update() override { Tick(curve); }

private:
    friend TweenComponent;
    // Writes the value for blend factor f.
    void Apply(float f);
};
