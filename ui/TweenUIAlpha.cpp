#include "ui/TweenUIAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

TweenUIAlpha::TweenUIAlpha(const TweenUIAlpha& o)
    : Behaviour(o),
      tweenStyle(o.tweenStyle),
      fromAlpha(o.fromAlpha),
      toAlpha(o.toAlpha),
      delay(o.delay),
      duration(o.duration),
      curve(o.curve),
      tweenOnStart(o.tweenOnStart),
      onEnableReset(o.onEnableReset) {}

void TweenUIAlpha::Awake() {
    canvasGroup = GetComponent<CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
}

void TweenUIAlpha::Start() {
    timing_.Reset();
    Apply(0);
    set_enabled(tweenOnStart);
}

void TweenUIAlpha::OnEnable() {
    if (!onEnableReset) return;
    timing_.Reset();
    Apply(0);
}

void TweenUIAlpha::ResetToBeginning() {
    timing_.curTime = 0;
    set_enabled(false);
    timing_.forward = true;
    timing_.isEnd = false;
    Apply(0);
}

void TweenUIAlpha::Update() {
    timing_.Step(*this, Time::deltaTime(), delay, duration, curve, tweenStyle, onEnableReset, onTweenEnd,
                 [this](float f) { Apply(f); });
}

void TweenUIAlpha::OnDestroy() {
    onTweenEnd = nullptr;
}

void TweenUIAlpha::Apply(float f) {
    if (vessa::CanvasGroup* g = canvasGroup.Get()) g->set_alpha(fromAlpha + f * (toAlpha - fromAlpha));
}
