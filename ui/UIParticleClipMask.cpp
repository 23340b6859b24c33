#include "ui/UIParticleClipMask.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Vek {

UIParticleClipMask::UIParticleClipMask(const UIParticleClipMask& o)
    : Behaviour(o),
      editorSetScrollRect(o.editorSetScrollRect),
      delayUpdateTime(o.delayUpdateTime),
      bEnable(o.bEnable) {}

void UIParticleClipMask::Awake() {
    ParticleClipMaterials::Collect(gameObject(), mats_set_clip, spineMats_set_clip, copy_mats, m_revert_mat);
    timeTick = 0;
    isUpdate = true;
    SetEditorScrollRect();
}

void UIParticleClipMask::OnEnable() {
    ScrollRect* sr = scrollRect.Get();
    if (!sr) return;
    timeTick = 0;
    sr->onValueChanged().AddListener(this, &UIParticleClipMask::OnRectChange);
    OnRectChange({});
}

void UIParticleClipMask::OnDisable() {
    DisableUIClip();
    if (ScrollRect* sr = scrollRect.Get())
        sr->onValueChanged().RemoveListener(this, &UIParticleClipMask::OnRectChange);
}

void UIParticleClipMask::OnDestroy() {
    DisableUIClip();
    mats_set_clip.clear();
    spineMats_set_clip.clear();
    ParticleClipMaterials::Restore(copy_mats, m_revert_mat);
    if (ScrollRect* sr = scrollRect.Get())
        sr->onValueChanged().RemoveListener(this, &UIParticleClipMask::OnRectChange);
    scrollRect = nullptr;
    m_rectTrs = nullptr;
}

void UIParticleClipMask::Update() {
    if (!isUpdate) return;
    timeTick += Time::deltaTime();
    if (timeTick >= delayUpdateTime) {
        isUpdate = false;
        OnRectChange({});
    }
}

void UIParticleClipMask::SetEnable(bool enable) {
    if (enable == bEnable) return;
    bEnable = enable;
    if (!enable)
        DisableUIClip();
    else if (isActiveAndEnabled())
        OnRectChange({});
}

void UIParticleClipMask::DisableUIClip() {
    ParticleClipMaterials::SetKeyword(mats_set_clip, UI_CILP_KEYWORD, false);
    ParticleClipMaterials::SetKeyword(spineMats_set_clip, VESSA_UI_CLIP_SPINE, false);
}

void UIParticleClipMask::SetEditorScrollRect() {
    if (ScrollRect* sr = editorSetScrollRect.Get()) SetScrollRect(sr);
}

void UIParticleClipMask::SetScrollRect(ScrollRect* sr) {
    if (ScrollRect* old = scrollRect.Get()) {
        DisableUIClip();
        old->onValueChanged().RemoveListener(this, &UIParticleClipMask::OnRectChange);
    }
    scrollRect = nullptr;
    m_rectTrs = nullptr;
    if (!sr) return;
    scrollRect = sr;
    sr->onValueChanged().AddListener(this, &UIParticleClipMask::OnRectChange);
    m_rectTrs = sr->viewRect();
    OnRectChange({});
}

void UIParticleClipMask::OnRectChange(Vector2) {
    RectTransform* area = m_rectTrs.Get();
    if (!area || !bEnable) return;
    area->GetWorldCorners(wc);
    Vector4 rect(wc[0].x, wc[0].y, wc[2].x, wc[2].y);
    ParticleClipMaterials::SetRect(mats_set_clip, RectPropertyName, UI_CILP_KEYWORD, rect);
    ParticleClipMaterials::SetRect(spineMats_set_clip, SpinePropertyName, VESSA_UI_CLIP_SPINE, rect);
}

}  // namespace Game::Vek
