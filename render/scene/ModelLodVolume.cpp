/*
 * Chooses which renderer of each model part is visible from how large the model appears to the
 * camera. UpdateLod turns the distance into a relative height and that into a level through
 * LodLevels, and SetLODS applies the level. ForceLod locks the level against later SetLODS calls
 * until DisableForceLod or disabling the component releases it.
 */
#include "render/scene/ModelLodVolume.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"
#include "render/scene/LodLevels.h"
#include "render/scene/ModelLodManager.h"

using vessa::Renderer;
using vessa::Vector3;

// Only the configuration is copied; the current level, the last position and the lock start from
// their defaults.
ModelLodVolume::ModelLodVolume(const ModelLodVolume& o)
    : Behaviour(o),
      lodList(o.lodList),
      MaxLod(o.MaxLod),
      Size(o.Size),
      ScreenRelativeTransitionHeight(o.ScreenRelativeTransitionHeight),
      MinDistance(o.MinDistance) {}

void ModelLodVolume::OnEnable() {
    ModelLodManager::Instance()->AddVolume(this);
}

void ModelLodVolume::OnDisable() {
    // No manager is made just to leave it (the application may be shutting down).
    if (ModelLodManager* m = ModelLodManager::Existing()) m->RemoveVolume(this);
    forceLod = false;
}

void ModelLodVolume::Start() {
    SetLODS(0);
    // Every level of a part shares renderer 0's material instances.
    for (auto& part : lodList) {
        if (part.renders.empty() || !part.renders[0]) continue;
        auto shared = part.renders[0]->sharedMaterials();
        for (size_t j = 1; j < part.renders.size(); ++j)
            if (Renderer* r = part.renders[j].Get()) r->set_sharedMaterials(shared);
    }
}

void ModelLodVolume::SetLODS(int lod) {
    // Repeated levels stop here, which lets the manager call this in every pass without touching
    // the renderers.
    if (lod == lastLod || lod < 0 || forceLod) return;
    lastLod = lod;
    for (auto& part : lodList) {
        const auto& rs = part.renders;
        if (rs.empty()) continue;
        // Level 2 on a part with two renderers gives min(2, 1) = 1. The empty check above keeps
        // size() - 1 from wrapping around.
        size_t level = std::min(static_cast<size_t>(lod), rs.size() - 1);
        // Fall back to renderer 0 only when the part's own level renderer is missing.
        if (!rs[level] && rs[0]) level = 0;
        for (size_t j = 0; j < rs.size(); ++j)
            if (Renderer* r = rs[j].Get()) r->set_enabled(j == level);
    }
}

void ModelLodVolume::ForceLod(int lod) {
    // The lock must be open while SetLODS runs, or a second forced level would be ignored. A
    // negative level changes nothing but still locks the current one.
    forceLod = false;
    SetLODS(lod);
    forceLod = true;
}

void ModelLodVolume::GetMaxLod() {
    size_t most = 0;
    for (auto& part : lodList) most = std::max(most, part.renders.size());
    MaxLod = static_cast<int>(most);
}

bool ModelLodVolume::IsPositionChange() {
    Vector3 now = transform()->position();
    // The limit is 0.1 squared. The position is recorded only on a detected move, so slow drift
    // adds up: with steps of 0.04 the third is 0.12 away, and 0.0144 passes.
    if ((now - lastPosition).sqrMagnitude() < 0.01f) return false;
    lastPosition = now;
    return true;
}

void ModelLodVolume::UpdateLod(const vessa::GameObject* camera, float halfAngle) {
    SetLODS(GetCurrentLOD(this, camera, halfAngle));
}

float ModelLodVolume::GetRelativeHeight(const ModelLodVolume* v, const vessa::GameObject* camera, float) {
    float d = Vector3::Distance(v->transform()->position(), camera->transform()->position());
    // The quality bias is read on each call, so a changed setting takes effect at the next
    // recompute.
    return LodLevels::ModelRelativeHeight(v->MinDistance, v->Size, d, vessa::QualitySettings::lodBias());
}

int ModelLodVolume::GetCurrentLOD(const ModelLodVolume* v, const vessa::GameObject* camera, float halfAngle) {
    return LodLevels::Level(v->ScreenRelativeTransitionHeight, v->MaxLod,
                            GetRelativeHeight(v, camera, halfAngle));
}

int ModelLodVolume::GetCurrentLOD(const std::vector<float>& lods, int maxLOD, float relativeHeight,
                                  const vessa::GameObject*) {
    return LodLevels::Level(lods, maxLOD, relativeHeight);
}
