// A piece of scenery whose LodMaterial entries switch level together. The scene LOD driver hands it
// a level (SetLODS); a change is applied at once, or, with crossFade on, a change to or from level 2
// fades: every entry shows a pooled copy of its level-1 material whose "_LODFade" moves from its
// start to its target over crossFadeTime (0.4 s), rounded to one decimal place (halves to even), and
// the level's own look replaces the copy 1.0 s after the fade began. The first change, and every
// change while the global maximum shader level is exactly 200, is applied at once.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"

class LodMaterial;
class SceneVolumeLOD;

class LodVolume : public vessa::Behaviour {
    VESSA_OBJECT(LodVolume, vessa::Behaviour)
public:
    enum class CrossMode : int32_t { None = 0, FadeOut = 1, FadeIn = 2 };

    LodVolume() = default;
    LodVolume(const LodVolume&) = default;

    std::vector<vessa::Ref<LodMaterial>> lodMaterials;
    bool crossFade = false;
    bool drawBounds = true;  // authoring aid
    vessa::Bounds bounds;    // authoring aid
    int maxLod = 2;
    std::vector<float> screenRelativeTransitionHeight{1.0f, 0.7f, 0.4f};
    float size = 0;
    int lastLod = 0;
    float crossFadeValue = 0;
    CrossMode crossMode = CrossMode::None;
    float crossFadeTime = 0.4f;
    float currentFadeTime = 0;
    bool isFirst = true;
    vessa::Ref<SceneVolumeLOD> sceneLod;

    int MaxLod() const { return maxLod; }
    void set_MaxLod(int v) { maxLod = v; }
    float Size() const { return size; }
    void set_Size(float v) { size = v; }
    const std::vector<float>& ScreenRelativeTransitionHeight() const {
        return screenRelativeTransitionHeight;
    }
    void set_ScreenRelativeTransitionHeight(std::vector<float> v) {
        screenRelativeTransitionHeight = std::move(v);
    }

    void SetLODS(int lod);
    // Returns any lent copy, then applies the level, on every entry that still exists.
    void UpdateMaterialLod(int lod);
    void UpdateMaterialCross(float crossValue);

    // The seconds after which the level's own look replaces the fade copy.
    static constexpr float kFadeEnd = 1.0f;

protected:
    void Update() override;
};
