#include "ui/TweenUIAlpha.h"

#include "engine/core/GameObject.h"

using namespace vessa;

// The canvas group is the copy's own: Awake finds or adds it.
TweenUIAlpha::TweenUIAlpha(const TweenUIAlpha& o)
    : TweenComponent(o), fromAlpha(o.fromAlpha), toAlpha(o.toAlpha), curve(o.curve) {}

void TweenUIAlpha::Awake() {
    canvasGroup = GetComponent<CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
}

void TweenUIAlpha::Apply(float f) {
    if (vessa::CanvasGroup* g = canvasGroup.Get()) g->set_alpha(fromAlpha + f * (toAlpha - fromAlpha));
}
