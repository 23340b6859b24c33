// TweenComponent: what the six tween components share, written once (a CRTP base, not a script-visible
// class: each component's engine type still names Behaviour as its base). It holds the fields the timing
// reads (style, delay, duration, tweenOnStart, onEnableReset, onTweenEnd), Play, ResetToBeginning and the
// per-frame glue around TweenTiming. Derived supplies `void Apply(float f)`, which writes the value for blend
// factor f, and its own `Update()` calling Tick(curve): the engine finds a component's Update by the
// component's own class. Play enables the component, ResetToBeginning applies the start value and disables
// it. When it first runs it applies the start value and stays enabled only with tweenOnStart; with
// onEnableReset every enable restarts it (and a Once pass leaves it enabled). onTweenEnd is not copied, and
// is dropped when the component is destroyed. Main thread.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/time/Time.h"
#include "ui/TweenStyle.h"
#include "ui/TweenTiming.h"

template <class Derived>
class TweenComponent : public vessa::Behaviour {
public:
    TweenStyle tweenStyle = TweenStyle::Once;
    float delay = 0;
    float duration = 1;
    bool tweenOnStart = true;
    bool onEnableReset = false;
    std::function<void()> onTweenEnd;

    int intTweenStyle() const { return static_cast<int>(tweenStyle); }
    void set_intTweenStyle(int v) { tweenStyle = static_cast<TweenStyle>(v); }

    void Play() { set_enabled(true); }
    void ResetToBeginning() {
        timing_.curTime = 0;
        set_enabled(false);
        timing_.forward = true;
        timing_.isEnd = false;
        ApplyAt(0);
    }

    float curTime() const { return timing_.curTime; }
    bool forward() const { return timing_.forward; }
    bool isEnd() const { return timing_.isEnd; }

protected:
    explicit TweenComponent(TweenStyle style = TweenStyle::Once) : tweenStyle(style) {}
    TweenComponent(const TweenComponent& o)
        : Behaviour(o),
          tweenStyle(o.tweenStyle),
          delay(o.delay),
          duration(o.duration),
          tweenOnStart(o.tweenOnStart),
          onEnableReset(o.onEnableReset) {}

    void Start() override {
        timing_.Reset();
        ApplyAt(0);
        set_enabled(tweenOnStart);
    }

    void OnEnable() override {
        if (!onEnableReset) return;
        timing_.Reset();
        ApplyAt(0);
    }

    void OnDestroy() override { onTweenEnd = nullptr; }

    // One frame, the blend factor read from `curve`.
    void Tick(const vessa::AnimationCurve& curve) {
        timing_.Step(*this, vessa::Time::deltaTime(), delay, duration, curve, tweenStyle, onEnableReset,
                     onTweenEnd, [this](float f) { ApplyAt(f); });
    }

private:
    void ApplyAt(float f) { static_cast<Derived&>(*this).Apply(f); }
    TweenTiming timing_;
};
