// TweenUIAlpha: a tween component that fades the canvas group of its object (added when the object has none)
// from fromAlpha to toAlpha, the factor not clamped (the group keeps its alpha within 0..1); ping-pong by
// default. The timing (delay, duration, curve, style, the end of a pass) is TweenTiming's; Play enables it,
// ResetToBeginning applies the start value and disables it. When it first runs it applies the start value and
// stays enabled only with tweenOnStart; with onEnableReset every enable restarts it (and a Once pass leaves
// it enabled). onTweenEnd is dropped when it is destroyed. Script-visible. Main thread.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/TweenStyle.h"
#include "ui/TweenTiming.h"

class TweenUIAlpha : public vessa::Behaviour {
    VESSA_OBJECT(TweenUIAlpha, vessa::Behaviour)
public:
    TweenUIAlpha() = default;
    TweenUIAlpha(const TweenUIAlpha& o);

    TweenStyle tweenStyle = TweenStyle::PingPhone;
    float fromAlpha = 1;
    float toAlpha = 0;
    vessa::Ref<vessa::CanvasGroup> canvasGroup;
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
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Writes the value for blend factor f.
    void Apply(float f);
    TweenTiming timing_;
};
