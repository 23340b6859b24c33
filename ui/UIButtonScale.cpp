#include "ui/UIButtonScale.h"

#include "engine/tween/Tweens.h"

using namespace vessa;

UIButtonScale::UIButtonScale(const UIButtonScale& o)
    : Behaviour(o),
      tweenTarget(o.tweenTarget),
      pressDown(o.pressDown),
      pressUp(o.pressUp),
      duration(o.duration),
      scaleMultipy(o.scaleMultipy),
      mOriginScale(o.mOriginScale) {}

void UIButtonScale::Awake() {
    if (!tweenTarget) tweenTarget = transform();
    if (Transform* t = tweenTarget.Get()) mOriginScale = t->localScale();
}

Vector3 UIButtonScale::Goal(const Vector3& v) const {
    return scaleMultipy ? Vector3::Scale(mOriginScale, v) : v;
}

void UIButtonScale::StopTween() {
    if (scaleTween && scaleTween.IsActive() && scaleTween.IsPlaying()) scaleTween.Kill(false);
    scaleTween = Tween();
}

void UIButtonScale::Restore() {
    if (Transform* t = tweenTarget.Get()) t->set_localScale(mOriginScale);
}

void UIButtonScale::OnPointerDown(PointerEventData&) {
    if (!enabled()) return;
    StopTween();
    if (Transform* t = tweenTarget.Get()) scaleTween = Tweens::DOScale(t, Goal(pressDown), duration);
}

void UIButtonScale::OnPointerUp(PointerEventData&) {
    if (!enabled()) return;
    StopTween();
    Transform* t = tweenTarget.Get();
    if (!t) return;
    Ref<UIButtonScale> self(this);
    scaleTween = Tweens::DOScale(t, Goal(pressUp), duration).OnComplete([self] {
        UIButtonScale* me = self.Get();
        if (!me) return;  // the component went with its target's tween still running
        if (Transform* target = me->tweenTarget.Get())
            me->scaleTween = Tweens::DOScale(target, me->mOriginScale, me->duration);
    });
}

void UIButtonScale::OnPointerExit(PointerEventData&) {
    Restore();
}

void UIButtonScale::OnDisable() {
    StopTween();
    Restore();
}

void UIButtonScale::OnDestroy() {
    StopTween();
    Restore();
}
