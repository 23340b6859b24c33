/*
 * Switches a set of materials between detail levels, either at once or through a timed fade.
 * SetLODS only records the level and picks the route; Update then advances a running fade each
 * frame and makes the final switch through UpdateMaterialLod. lastLod, crossMode and
 * currentFadeTime carry the fade between the two.
 */
#include "render/scene/LodVolume.h"

#include <algorithm>

#include "engine/assets/Shader.h"
#include "engine/time/Time.h"
#include "render/scene/LodLevels.h"
#include "render/scene/LodMaterial.h"
#include "render/scene/SceneVolumeLOD.h"

// A repeat of the current level returns before isFirst is cleared, so a first call with 0 does not
// use up the instant first change.
void LodVolume::SetLODS(int lod) {
    if (lod == lastLod) return;
    if (!crossFade || vessa::Shader::globalMaximumLOD() == 200 || isFirst) {
        isFirst = false;
        UpdateMaterialLod(lod);
        lastLod = lod;
        return;
    }
    if (lod == 2) {
        crossFadeValue = 1.0f;
        crossMode = CrossMode::FadeOut;
        currentFadeTime = 0;
        lastLod = 2;
    } else if (lastLod == 2) {
        crossFadeValue = 0;
        crossMode = CrossMode::FadeIn;
        currentFadeTime = 0;
        lastLod = lod;
    } else {
        // Changes between levels other than 2 cut directly; clearing crossMode stops Update from
        // continuing an earlier fade over the new look.
        crossMode = CrossMode::None;
        UpdateMaterialLod(lod);
        lastLod = lod;
    }
}

void LodVolume::UpdateMaterialLod(int lod) {
    SceneVolumeLOD* driver = sceneLod.Get();
    for (const auto& ref : lodMaterials) {
        LodMaterial* m = ref.Get();
        if (!m) continue;
        m->DespawnMaterial(driver);
        m->SetMaterialLod(lod);
    }
}

void LodVolume::UpdateMaterialCross(float crossValue) {
    SceneVolumeLOD* driver = sceneLod.Get();
    for (const auto& ref : lodMaterials)
        if (LodMaterial* m = ref.Get()) m->CrossFadeMaterial(crossValue, driver);
}

void LodVolume::Update() {
    if (!crossFade || crossMode == CrossMode::None) return;
    const float target = crossMode == CrossMode::FadeOut ? 0.0f : 0.9f;
    currentFadeTime += vessa::Time::deltaTime();
    // crossFadeTime is always 0.4; a 0 from elsewhere gives +inf or NaN, which clamp to the target.
    float t = currentFadeTime / crossFadeTime;
    t = t >= 1.0f ? 1.0f : (t > 0.0f ? t : (t == t ? 0.0f : 1.0f));
    // Fading out, 0.2 s of 0.4 s gives t = 0.5 and v = 1 + (0 - 1) * 0.5 = 0.5.
    float v = LodLevels::RoundTenth(crossFadeValue + (target - crossFadeValue) * t);
    UpdateMaterialCross(v);
    if (currentFadeTime >= kFadeEnd) {
        crossMode = CrossMode::None;
        currentFadeTime = 0;
        UpdateMaterialLod(lastLod);
    }
}
