// Game.Vek.UIParticleClipMask: clips the particle, mesh and skeletal-UI materials below it to the
// viewport of one scroll view. At creation it collects the materials (ParticleClipMaterials), arms
// one delayed refresh (delayUpdateTime) and follows the scene-set view. A refresh writes the clip
// area's world rectangle (x min, y min, x max, y max) into "_ClipRect" / "_ClipSpineRect" and
// switches "VESSA_UI_CLIP_RECT" / "VESSA_UI_CLIP_SPINE" on; it runs when the view scrolls (its
// value-changed event), on enable, on request and once after the delay, never every frame.
// Disabling switches the keywords off and unsubscribes; destroying also puts the trail materials
// back and destroys their copies. Script-visible. Main thread.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/ParticleClipMaterials.h"

namespace Game::Vek {

class UIParticleClipMask : public vessa::Behaviour {
    VESSA_OBJECT(UIParticleClipMask, vessa::Behaviour)
public:
    static constexpr std::string_view RectPropertyName = "_ClipRect";
    static constexpr std::string_view SpinePropertyName = "_ClipSpineRect";
    static constexpr std::string_view UI_CILP_KEYWORD = "VESSA_UI_CLIP_RECT";
    static constexpr std::string_view VESSA_UI_CLIP_SPINE = "VESSA_UI_CLIP_SPINE";

    UIParticleClipMask() = default;
    UIParticleClipMask(const UIParticleClipMask& o);

    vessa::Ref<vessa::ScrollRect> editorSetScrollRect;
    float delayUpdateTime = 0;
    vessa::Ref<vessa::ScrollRect> scrollRect;
    vessa::Ref<vessa::RectTransform> m_rectTrs;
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
    void SetScrollRect(vessa::ScrollRect* sr);
    // The refresh, also the scroll view's value-changed handler (the position is ignored).
    void OnRectChange(vessa::Vector2 position);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace Game::Vek
