// TweenTiming: the one timing scheme of the tween components (TweenPosition, TweenRotation,
// TweenScale, TweenTransform, TweenBezier, TweenUIAlpha), held for each by TweenComponent; they run their own
// time, not the engine's tween library. Each frame: the delay is waited once; the pass's time,
// reversed on a backward ping-pong pass, gives t = clamp(time / duration, 0, 1) and the blend factor
// f = curve(t), which the component applies. At the end of a pass: PingPhone reverses and Loop
// restarts, both at `delay` minus this frame's time (so the next frame is at the start of the pass,
// without a second delay); Once calls onTweenEnd, ends, and disables the component unless
// onEnableReset; any other style keeps writing the end value. A duration of 0 or below ends the
// pass at once: t = 1 forward, t = 0 on a backward pass. Nothing is allocated while running.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "ui/TweenStyle.h"

class TweenTiming {
public:
    float curTime = 0;
    bool forward = true;
    bool isEnd = false;

    void Reset() {
        curTime = 0;
        forward = true;
        isEnd = false;
    }

    // The linear curve every component starts with.
    static vessa::AnimationCurve DefaultCurve() { return vessa::AnimationCurve::Linear(0, 0, 1, 1); }

    // One frame of `dt` seconds; `apply` gets the blend factor.
    template <class Apply>
    void Step(vessa::Behaviour& owner, float dt, float delay, float duration,
              const vessa::AnimationCurve& curve, TweenStyle style, bool onEnableReset,
              const std::function<void()>& onTweenEnd, Apply&& apply) {
        if (isEnd) return;
        curTime += dt;
        if (curTime < delay) return;
        bool instant = !(duration > 0);  // NaN too
        float t;
        if (instant) {
            t = forward ? 1.0f : 0.0f;
        } else {
            float a = curTime - delay;
            if (!forward) a = duration - a;
            t = a / duration;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
        }
        apply(curve.Evaluate(t));
        if (!instant && !(curTime >= duration + delay)) return;
        switch (style) {
            case TweenStyle::PingPhone:
                curTime = delay - dt;
                forward = !forward;
                break;
            case TweenStyle::Loop:
                curTime = delay - dt;
                break;
            case TweenStyle::Once:
                isEnd = true;  // first, so a callback that plays or resets again starts afresh
                if (onTweenEnd) {
                    auto fn = onTweenEnd;  // the callback may replace itself
                    fn();
                }
                if (!onEnableReset && isEnd) owner.set_enabled(false);
                break;
            default:
                break;
        }
    }
};
