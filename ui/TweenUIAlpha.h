// TweenUIAlpha: a tween component that fades the canvas group of its object (added when the object has none)
// from fromAlpha to toAlpha, the factor not clamped (the group keeps its alpha within 0..1); ping-pong by
// default. The timing and the shared fields are TweenComponent's. Script-visible. Main thread.
#pragma once

#include "engine/ui/CanvasGroup.h"
#include "ui/TweenComponent.h"

class TweenUIAlpha : public TweenComponent<TweenUIAlpha> {
    VESSA_OBJECT(TweenUIAlpha, vessa::Behaviour)
public:
    TweenUIAlpha() : TweenComponent(TweenStyle::PingPhone) {}
    TweenUIAlpha(const TweenUIAlpha& o);

    float fromAlpha = 1;
    float toAlpha = 0;
    vessa::Ref<vessa::CanvasGroup> canvasGroup;
    vessa::AnimationCurve curve = TweenTiming::DefaultCurve();

protected:
    void Awake() override;
    void Update() override { Tick(curve); }

private:
    friend TweenComponent;
    // Writes the value for blend factor f.
    void Apply(float f);
};
