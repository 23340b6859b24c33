#include "ui/UIParticleClipMaskMulti.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Vek {

UIParticleClipMaskMulti::UIParticleClipMaskMulti(const UIParticleClipMaskMulti& o)
    : Behaviour(o),
      editorSetScrollRects(o.editorSetScrollRects),
      delayUpdateTime(o.delayUpdateTime),
      bEnable(o.bEnable) {}

void UIParticleClipMaskMulti::Awake() {
    ParticleClipMaterials::Collect(gameObject(), mats_set_clip, spineMats_set_clip, copy_mats, m_revert_mat);
    timeTick = 0;
    isUpdate = true;
    SetEditorScrollRect();
}

void UIParticleClipMaskMulti::OnEnable() {
    timeTick = 0;
    isUpdate = true;
    SubscribeAll();
    OnRectChange({});
}

void UIParticleClipMaskMulti::OnDisable() {
    DisableUIClip();
    for (auto& info : scrollRectInfos) Unsubscribe(info);
}

void UIParticleClipMaskMulti::OnDestroy() {
    DisableUIClip();
    mats_set_clip.clear();
    spineMats_set_clip.clear();
    ParticleClipMaterials::Restore(copy_mats, m_revert_mat);
    for (auto& info : scrollRectInfos) Unsubscribe(info);
    scrollRectInfos.clear();
}

void UIParticleClipMaskMulti::Update() {
    if (!isUpdate) return;
    timeTick += Time::deltaTime();
    if (timeTick >= delayUpdateTime) {
        isUpdate = false;
        OnRectChange({});
    }
}

void UIParticleClipMaskMulti::SetEnable(bool enable) {
    if (enable == bEnable) return;
    bEnable = enable;
    if (!enable)
        DisableUIClip();
    else if (isActiveAndEnabled())
        OnRectChange({});
}

void UIParticleClipMaskMulti::DisableUIClip() {
    for (auto& info : scrollRectInfos) {
        ParticleClipMaterials::SetKeyword(mats_set_clip, info.ClipKeyWord, false);
        ParticleClipMaterials::SetKeyword(spineMats_set_clip, info.SpineClipKeyWord, false);
    }
}

void UIParticleClipMaskMulti::SetEditorScrollRect() {
    if (editorSetScrollRects.empty()) return;
    RemoveAllScrollRect();
    std::vector<ScrollRect*> views;
    for (auto& r : editorSetScrollRects) views.push_back(r.Get());
    AddScrollRects(views);
}

bool UIParticleClipMaskMulti::Append(ScrollRect* sr) {
    if (!sr) return false;
    RectTransform* area = sr->viewRect();
    if (!area) return false;
    ScrollRectInfo info;
    info.scrollRect = sr;
    info.rectTrs = area;
    scrollRectInfos.push_back(std::move(info));
    return true;
}

void UIParticleClipMaskMulti::Rename() {
    for (size_t i = 0; i < scrollRectInfos.size(); ++i) {
        std::string n = i == 0 ? std::string() : std::to_string(i);
        auto& info = scrollRectInfos[i];
        info.RectPropertyName = std::string(RectPropertyName) + n;
        info.ClipKeyWord = std::string(UI_CILP_KEYWORD) + n;
        info.SpinePropertyName = std::string(SpinePropertyName) + n;
        info.SpineClipKeyWord = std::string(VESSA_UI_CLIP_SPINE) + n;
    }
}

void UIParticleClipMaskMulti::Subscribe(ScrollRectInfo& info) {
    if (info.isListen) return;
    if (ScrollRect* sr = info.scrollRect.Get()) {
        sr->onValueChanged().AddListener(this, &UIParticleClipMaskMulti::OnRectChange);
        info.isListen = true;
    }
}

void UIParticleClipMaskMulti::Unsubscribe(ScrollRectInfo& info) {
    if (!info.isListen) return;
    info.isListen = false;
    if (ScrollRect* sr = info.scrollRect.Get())
        sr->onValueChanged().RemoveListener(this, &UIParticleClipMaskMulti::OnRectChange);
}

void UIParticleClipMaskMulti::SubscribeAll() {
    for (auto& info : scrollRectInfos) Subscribe(info);
}

void UIParticleClipMaskMulti::AddScrollRect(ScrollRect* sr) {
    if (!Append(sr)) return;
    Rename();
    SubscribeAll();
    OnRectChange({});
}

void UIParticleClipMaskMulti::AddScrollRects(const std::vector<ScrollRect*>& srs) {
    if (srs.empty()) return;
    for (ScrollRect* sr : srs) Append(sr);
    Rename();
    SubscribeAll();
    OnRectChange({});
}

void UIParticleClipMaskMulti::RemoveScrollRect(ScrollRect* sr) {
    if (!sr) return;
    auto it = std::find_if(scrollRectInfos.begin(), scrollRectInfos.end(),
                           [sr](const ScrollRectInfo& i) { return i.scrollRect.Get() == sr; });
    if (it == scrollRectInfos.end()) return;
    DisableUIClip();
    Unsubscribe(*it);
    scrollRectInfos.erase(it);
    Rename();
    // The view's event holds one listener for this mask: the infos still following it listen again.
    for (auto& info : scrollRectInfos) {
        if (info.scrollRect.Get() != sr || !info.isListen) continue;
        info.isListen = false;
        Subscribe(info);
    }
    OnRectChange({});
}

void UIParticleClipMaskMulti::RemoveAllScrollRect() {
    DisableUIClip();
    for (auto& info : scrollRectInfos) Unsubscribe(info);
    scrollRectInfos.clear();
}

void UIParticleClipMaskMulti::SetScrollRects(const std::vector<ScrollRect*>& srs) {
    RemoveAllScrollRect();
    AddScrollRects(srs);
}

void UIParticleClipMaskMulti::OnRectChange(Vector2) {
    if (scrollRectInfos.empty() || !bEnable) return;
    for (auto& info : scrollRectInfos) {
        RectTransform* area = info.rectTrs.Get();
        if (!area) continue;
        area->GetWorldCorners(wc);
        Vector4 rect(wc[0].x, wc[0].y, wc[2].x, wc[2].y);
        ParticleClipMaterials::SetRect(mats_set_clip, info.RectPropertyName, info.ClipKeyWord, rect);
        ParticleClipMaterials::SetRect(spineMats_set_clip, info.SpinePropertyName, info.SpineClipKeyWord,
                                       rect);
    }
}

}  // namespace Game::Vek
