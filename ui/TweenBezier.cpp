#include "ui/TweenBezier.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

TweenBezier::TweenBezier(const TweenBezier& o)
    : Behaviour(o),
      tweenStyle(o.tweenStyle),
      BesizerType(o.BesizerType),
      from(o.from),
      to(o.to),
      ControlPoint1(o.ControlPoint1),
      ControlPoint2(o.ControlPoint2),
      worldSpace(o.worldSpace),
      delay(o.delay),
      duration(o.duration),
      speedCurve(o.speedCurve),
      tweenOnStart(o.tweenOnStart),
      onEnableReset(o.onEnableReset) {}

void TweenBezier::Start() {
    timing_.Reset();
    Apply(0);
    set_enabled(tweenOnStart);
}

void TweenBezier::OnEnable() {
    if (!onEnableReset) return;
    timing_.Reset();
    Apply(0);
}

void TweenBezier::ResetToBeginning() {
    timing_.curTime = 0;
    set_enabled(false);
    timing_.forward = true;
    timing_.isEnd = false;
    Apply(0);
}

void TweenBezier::Update() {
    timing_.Step(*this, Time::deltaTime(), delay, duration, speedCurve, tweenStyle, onEnableReset, onTweenEnd,
                 [this](float f) { Apply(f); });
}

void TweenBezier::OnDestroy() {
    onTweenEnd = nullptr;
}

void TweenBezier::Apply(float f) {
    vessa::Vector3 v;
    float u = 1 - f;
    if (BesizerType == Method::Quad)
        v = from * (u * u) + ControlPoint1 * (2 * f * u) + to * (f * f);
    else
        v = from * (u * u * u) + ControlPoint1 * (3 * f * u * u) + ControlPoint2 * (3 * f * f * u) +
            to * (f * f * f);
    if (worldSpace)
        transform()->set_position(v);
    else
        transform()->set_localPosition(v);
}
