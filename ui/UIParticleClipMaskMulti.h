// Game.Vek.UIParticleClipMaskMulti: UIParticleClipMask for several nested scroll views at once.
// Each followed view (a ScrollRectInfo) writes its rectangle and keyword under the names of its
// position in the list: "_ClipRect" / "VESSA_UI_CLIP_RECT" / "_ClipSpineRect" /
// "VESSA_UI_CLIP_SPINE" for the first, the same with "1", "2", ... appended for the next; after a
// removal the later views move down one index, and every keyword (the old last index's too) is
// switched off first. The same view may be followed twice (two indices). Views share one listener
// per view: removing one info subscribes the others that follow the same view again. Enabling
// re-arms the delayed refresh; disabling unsubscribes but keeps the list. Script-visible.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "ui/ParticleClipMaterials.h"
#include "ui/ScrollRectInfo.h"

namespace Game::Vek {

class UIParticleClipMaskMulti : public vessa::Behaviour {
    VESSA_OBJECT(UIParticleClipMaskMulti, vessa::Behaviour)
public:
    static constexpr std::string_view RectPropertyName = "_ClipRect";
    static constexpr std::string_view SpinePropertyName = "_ClipSpineRect";
    static constexpr std::string_view UI_CILP_KEYWORD = "VESSA_UI_CLIP_RECT";
    static constexpr std::string_view VESSA_UI_CLIP_SPINE = "VESSA_UI_CLIP_SPINE";

    UIParticleClipMaskMulti() = default;
    UIParticleClipMaskMulti(const UIParticleClipMaskMulti& o);

    std::vector<vessa::Ref<vessa::ScrollRect>> editorSetScrollRects;
    float delayUpdateTime = 0;
    std::vector<ScrollRectInfo> scrollRectInfos;
    vessa::Vector3 wc[4];
    bool bEnable = true;
    float timeTick = 0;
    bool isUpdate = false;
    ParticleClipMaterials::Mats spineMats_set_clip;
    ParticleClipMaterials::Mats mats_set_clip;
    ParticleClipMaterials::Mats copy_mats;
    ParticleClipMaterials::Reverts m_revert_mat;

    void SetEnable(bool enable);
    void UpdateRect() { OnRectChange({}); }
    void DisableUIClip();
    void AddClipMaterial(vessa::Material* m) { ParticleClipMaterials::AddOnce(mats_set_clip, m); }
    void AddSpineClipMaterial(vessa::Material* m) { ParticleClipMaterials::AddOnce(spineMats_set_clip, m); }
    void RemoveClipMaterial(vessa::Material* m) { ParticleClipMaterials::Remove(mats_set_clip, m); }
    void RemoveSpineClipMaterial(vessa::Material* m) { ParticleClipMaterials::Remove(spineMats_set_clip, m); }
    void SetEditorScrollRect();
    void AddScrollRect(vessa::ScrollRect* sr);
    void RemoveScrollRect(vessa::ScrollRect* sr);
    void AddScrollRects(const std::vector<vessa::ScrollRect*>& srs);
    void SetScrollRects(const std::vector<vessa::ScrollRect*>& srs);
    void RemoveAllScrollRect();
    void OnRectChange(vessa::Vector2 position);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool Append(vessa::ScrollRect* sr);
    void Rename();
    void Subscribe(ScrollRectInfo& info);
    void Unsubscribe(ScrollRectInfo& info);
    void SubscribeAll();
};

}  // namespace Game::Vek
