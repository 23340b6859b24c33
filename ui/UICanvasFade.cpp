#include "ui/UICanvasFade.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "ui/FadeClock.h"

using namespace vessa;

UICanvasFade::UICanvasFade(const UICanvasFade& o)
    : Behaviour(o),
      bEnable(o.bEnable),
      interactable(o.interactable),
      blocksRaycasts(o.blocksRaycasts),
      ignoreParentGroups(o.ignoreParentGroups),
      bAutoStart(o.bAutoStart),
      bAutoDisable(o.bAutoDisable),
      bAlpha(o.bAlpha),
      fromAlpha(o.fromAlpha),
      toAlpha(o.toAlpha),
      duration(o.duration),
      delay(o.delay),
      bScale(o.bScale),
      bPingPhoneScale(o.bPingPhoneScale),
      bScaleMultipy(o.bScaleMultipy),
      scaleFactor1(o.scaleFactor1),
      scaleFactor2(o.scaleFactor2),
      onFinishCallOnce(o.onFinishCallOnce) {}

void UICanvasFade::Awake() {
    m_trs = transform();
    m_originScale = transform()->localScale();
    m_canvasGroup = GetComponent<CanvasGroup>();
}

void UICanvasFade::OnEnable() {
    if (bEnable && bAutoStart) ResetToBegin();
    if (!bEnable && bAutoDisable) set_enabled(false);
}

void UICanvasFade::ResetToBegin() {
    bEnd = false;
    timeCount = 0;
    delayCount = delay;
    halfDuration = duration * 0.5f;
    if (CanvasGroup* g = m_canvasGroup.Get(); g && bAlpha) {
        g->set_alpha(fromAlpha);
        g->set_interactable(interactable);
        g->set_blocksRaycasts(blocksRaycasts);
        g->set_ignoreParentGroups(ignoreParentGroups);
    }
    if (Transform* t = m_trs.Get(); t && bScale)
        t->set_localScale(bScaleMultipy ? Vector3::Scale(scaleFactor1, m_originScale) : scaleFactor1);
}

void UICanvasFade::ResetToOrigin() {
    bEnd = true;
    if (CanvasGroup* g = m_canvasGroup.Get()) {
        g->set_alpha(1);
        g->set_interactable(true);
        g->set_blocksRaycasts(true);
        g->set_ignoreParentGroups(false);
    }
    if (Transform* t = m_trs.Get()) t->set_localScale(m_originScale);
}

void UICanvasFade::SetEnable(bool enable) {
    bEnable = enable;
    if (enabled() != enable) set_enabled(enable);
}

void UICanvasFade::Update() {
    if (bEnd || !bEnable) {
        if (bAutoDisable) set_enabled(false);
        return;
    }
    std::optional<FadeFrame> f = StepFade(Time::deltaTime(), duration, delayCount, timeCount, bEnd);
    if (!f) return;
    const bool ended = f->ended;
    const float t = f->t;
    if (CanvasGroup* g = m_canvasGroup.Get(); g && bAlpha)
        g->set_alpha(fromAlpha + (toAlpha - fromAlpha) * t);
    if (bScale) {
        // With bScaleMultipy the factors are relative: the rest they return to is one, times the rest scale.
        Vector3 rest = bScaleMultipy ? Vector3::one() : m_originScale;
        Vector3 v;
        if (ended || !(duration > 0)) {
            v = rest;
        } else if (bPingPhoneScale) {
            float half = halfDuration;
            if (timeCount <= half)
                v = Vector3::Lerp(scaleFactor1, scaleFactor2, half > 0 ? timeCount / half : 1.0f);
            else
                v = Vector3::Lerp(scaleFactor2, rest, half > 0 ? (timeCount - half) / half : 1.0f);
        } else {
            v = Vector3::Lerp(scaleFactor1, rest, t);
        }
        if (bScaleMultipy) v = Vector3::Scale(v, m_originScale);
        if (Transform* tr = m_trs.Get()) tr->set_localScale(v);
    }
    if (ended && onFinish) {
        auto fn = onFinish;
        if (onFinishCallOnce) onFinish = nullptr;
        fn();
    }
}
