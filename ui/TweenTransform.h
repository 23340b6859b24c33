// TweenTransform: a tween component that animates any of its object's position, Euler angles and local scale
// at once, each blended on its own (factor clamped) and applied only when its switch is on; position and
// rotation are world values with worldSpace. The timing (delay, duration, curve, style, the end of a pass) is
// TweenTiming's; Play enables it, ResetToBeginning applies the start value and disables it. When it first
// runs it applies the start value and stays enabled only with tweenOnStart; with onEnableReset every enable
// restarts it (and a Once pass leaves it enabled). onTweenEnd is dropped when it is destroyed.
// Script-visible. Main thread.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "ui/TweenStyle.h"
#include "ui/TweenTiming.h"

class TweenTransform : public vessa::Behaviour {
    VESSA_OBJECT(TweenTransform, vessa::Behaviour)
public:
    TweenTransform() = default;
    TweenTransform(const TweenTransform& o);

    TweenStyle tweenStyle = TweenStyle::Once;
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
    float delay = 0;
    float duration = 1;
    vessa::AnimationCurve curve = TweenTiming::DefaultCurve();
    bool tweenOnStart = true;
    bool onEnableReset = false;
    std::function<void()> onTweenEnd;

    int intTweenStyle() const { return static_cast<int>(tweenStyle); }
    void set_intTweenStyle(int v) { tweenStyle = static_cast<TweenStyle>(v); }

    void Play() { set_enabled(true); }
    void ResetToBeginning();

    float curTime() const { return timing_.curTime; }
    bool forward() const { return timing_.forward; }
    bool isEnd() const { return timing_.isEnd; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Writes the value for blend factor f.
    void Apply(float f);
    TweenTiming timing_;
};
