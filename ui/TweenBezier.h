// TweenBezier: a tween component that moves its object (local, or world with worldSpace) along a quadratic
// (Quad: from, ControlPoint1, to) or cubic (any other method value: from, ControlPoint1, ControlPoint2, to)
// Bézier curve; the factor is not clamped, so a speed curve above 1 overshoots the end point. The timing and
// the shared fields are TweenComponent's. Script-visible. Main thread.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "ui/TweenComponent.h"

class TweenBezier : public TweenComponent<TweenBezier> {
    VESSA_OBJECT(TweenBezier, vessa::Behaviour)
public:
    TweenBezier() = default;

    enum class Method : int { Quad = 1, Cube = 2 };
    Method BesizerType = Method::Quad;
    vessa::Vector3 from;
    vessa::Vector3 to;
    vessa::Vector3 ControlPoint1;
    vessa::Vector3 ControlPoint2;
    bool worldSpace = false;
    int intBesizerType() const { return static_cast<int>(BesizerType); }
    void set_intBesizerType(int v) { BesizerType = static_cast<Method>(v); }
    vessa::AnimationCurve speedCurve = TweenTiming::DefaultCurve();

protected:
    void Update() override { Tick(speedCurve); }

private:
    friend TweenComponent;
    // Writes the value for blend factor f.
    void Apply(float f);
};
