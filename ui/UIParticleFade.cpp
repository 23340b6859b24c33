#include "ui/UIParticleFade.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "ui/FadeClock.h"
#include "ui/ParticleClipMaterials.h"

using namespace vessa;
using Game::Vek::ParticleClipMaterials;

UIParticleFade::UIParticleFade(const UIParticleFade& o)
    : Behaviour(o),
      bEnable(o.bEnable),
      bAutoStart(o.bAutoStart),
      bAutoDisable(o.bAutoDisable),
      fromAlpha(o.fromAlpha),
      toAlpha(o.toAlpha),
      duration(o.duration),
      delay(o.delay) {}

void UIParticleFade::Awake() {
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) {
        Material* m = r->material();
        if (m && m->HasProperty(FadePropertyName)) ParticleClipMaterials::AddOnce(m_mats_fade, m);
    }
}

void UIParticleFade::OnEnable() {
    if (bEnable && bAutoStart) ResetToBegin();
    if (!bEnable && bAutoDisable) set_enabled(false);
}

void UIParticleFade::OnDisable() {
    EnableUIFadeKeyword(false);
    SetMatFadeAlpha(1);
}

void UIParticleFade::ResetToBegin() {
    bEnd = false;
    timeCount = 0;
    delayCount = delay;
    EnableUIFadeKeyword(true);
    SetMatFadeAlpha(fromAlpha);
}

void UIParticleFade::ResetToOrigin() {
    bEnd = true;
    EnableUIFadeKeyword(false);
    SetMatFadeAlpha(1);
}

void UIParticleFade::SetEnable(bool enable) {
    bEnable = enable;
    EnableUIFadeKeyword(enable);
    if (enabled() != enable) set_enabled(enable);
}

void UIParticleFade::SetMatFadeAlpha(float alpha) {
    for (auto& r : m_mats_fade)
        if (Material* m = r.Get()) m->SetFloat(FadePropertyName, alpha);
}

void UIParticleFade::EnableUIFadeKeyword(bool enable) {
    ParticleClipMaterials::SetKeyword(m_mats_fade, UI_FADE_ALPHA_KEYWORD, enable);
}

void UIParticleFade::Update() {
    if (bEnd || !bEnable) {
        if (bAutoDisable) set_enabled(false);
        return;
    }
    std::optional<FadeFrame> f = StepFade(Time::deltaTime(), duration, delayCount, timeCount, bEnd);
    if (!f) return;
    SetMatFadeAlpha(fromAlpha + (toAlpha - fromAlpha) * f->t);
    if (f->ended && onFinish) {
        auto fn = std::move(onFinish);
        onFinish = nullptr;
        fn();
    }
}
