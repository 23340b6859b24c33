#include "ui/TweenTransform.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

TweenTransform::TweenTransform(const TweenTransform& o)
    : Behaviour(o),
      tweenStyle(o.tweenStyle),
      bTweenPosition(o.bTweenPosition),
      bTweenRotation(o.bTweenRotation),
      bTweenScale(o.bTweenScale),
      fromPosition(o.fromPosition),
      toPosition(o.toPosition),
      fromRotation(o.fromRotation),
      toRotation(o.toRotation),
      fromScale(o.fromScale),
      toScale(o.toScale),
      worldSpace(o.worldSpace),
      delay(o.delay),
      duration(o.duration),
      curve(o.curve),
      tweenOnStart(o.tweenOnStart),
      onEnableReset(o.onEnableReset) {}

void TweenTransform::Start() {
    timing_.Reset();
    Apply(0);
    set_enabled(tweenOnStart);
}

void TweenTransform::OnEnable() {
    if (!onEnableReset) return;
    timing_.Reset();
    Apply(0);
}

void TweenTransform::ResetToBeginning() {
    timing_.curTime = 0;
    set_enabled(false);
    timing_.forward = true;
    timing_.isEnd = false;
    Apply(0);
}

void TweenTransform::Update() {
    timing_.Step(*this, Time::deltaTime(), delay, duration, curve, tweenStyle, onEnableReset, onTweenEnd,
                 [this](float f) { Apply(f); });
}

void TweenTransform::OnDestroy() {
    onTweenEnd = nullptr;
}

void TweenTransform::Apply(float f) {
    vessa::Transform* t = transform();
    if (bTweenPosition) {
        vessa::Vector3 p = vessa::Vector3::Lerp(fromPosition, toPosition, f);
        if (worldSpace)
            t->set_position(p);
        else
            t->set_localPosition(p);
    }
    if (bTweenRotation) {
        vessa::Vector3 r = vessa::Vector3::Lerp(fromRotation, toRotation, f);
        if (worldSpace)
            t->set_eulerAngles(r);
        else
            t->set_localEulerAngles(r);
    }
    if (bTweenScale) t->set_localScale(vessa::Vector3::Lerp(fromScale, toScale, f));
}
