#include "ui/TweenScale.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

TweenScale::TweenScale(const TweenScale& o)
    : Behaviour(o),
      tweenStyle(o.tweenStyle),
      from(o.from),
      to(o.to),
      delay(o.delay),
      duration(o.duration),
      curve(o.curve),
      tweenOnStart(o.tweenOnStart),
      onEnableReset(o.onEnableReset) {}

void TweenScale::Start() {
    timing_.Reset();
    Apply(0);
    set_enabled(tweenOnStart);
}

void TweenScale::OnEnable() {
    if (!onEnableReset) return;
    timing_.Reset();
    Apply(0);
}

void TweenScale::ResetToBeginning() {
    timing_.curTime = 0;
    set_enabled(false);
    timing_.forward = true;
    timing_.isEnd = false;
    Apply(0);
}

void TweenScale::Update() {
    timing_.Step(*this, Time::deltaTime(), delay, duration, curve, tweenStyle, onEnableReset, onTweenEnd,
                 [this](float f) { Apply(f); });
}

void TweenScale::OnDestroy() {
    onTweenEnd = nullptr;
}

void TweenScale::Apply(float f) {
    transform()->set_localScale(vessa::Vector3::Lerp(from, to, f));
}
