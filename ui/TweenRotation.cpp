#include "ui/TweenRotation.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

TweenRotation::TweenRotation(const TweenRotation& o)
    : Behaviour(o),
      tweenStyle(o.tweenStyle),
      from(o.from),
      to(o.to),
      worldSpace(o.worldSpace),
      delay(o.delay),
      duration(o.duration),
      curve(o.curve),
      tweenOnStart(o.tweenOnStart),
      onEnableReset(o.onEnableReset) {}

void TweenRotation::Start() {
    timing_.Reset();
    Apply(0);
    set_enabled(tweenOnStart);
}

void TweenRotation::OnEnable() {
    if (!onEnableReset) return;
    timing_.Reset();
    Apply(0);
}

void TweenRotation::ResetToBeginning() {
    timing_.curTime = 0;
    set_enabled(false);
    timing_.forward = true;
    timing_.isEnd = false;
    Apply(0);
}

void TweenRotation::Update() {
    timing_.Step(*this, Time::deltaTime(), delay, duration, curve, tweenStyle, onEnableReset, onTweenEnd,
                 [this](float f) { Apply(f); });
}

void TweenRotation::OnDestroy() {
    onTweenEnd = nullptr;
}

void TweenRotation::Apply(float f) {
    vessa::Vector3 v = vessa::Vector3::Lerp(from, to, f);
    if (worldSpace)
        transform()->set_eulerAngles(v);
    else
        transform()->set_localEulerAngles(v);
}
