#include "ui/TweenPosition.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

TweenPosition::TweenPosition(const TweenPosition& o)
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

void TweenPosition::Start() {
    timing_.Reset();
    Apply(0);
    set_enabled(tweenOnStart);
}

void TweenPosition::OnEnable() {
    if (!onEnableReset) return;
    timing_.Reset();
    Apply(0);
}

void TweenPosition::ResetToBeginning() {
    timing_.curTime = 0;
    set_enabled(false);
    timing_.forward = true;
    timing_.isEnd = false;
    Apply(0);
}

void TweenPosition::Update() {
    timing_.Step(*this, Time::deltaTime(), delay, duration, curve, tweenStyle, onEnableReset, onTweenEnd,
                 [this](float f) { Apply(f); });
}

void TweenPosition::OnDestroy() {
    onTweenEnd = nullptr;
}

void TweenPosition::Apply(float f) {
    vessa::Vector3 v = vessa::Vector3::Lerp(from, to, f);
    if (worldSpace)
        transform()->set_position(v);
    else
        transform()->set_localPosition(v);
}
