// A model made of parts, each with one renderer per level of detail. It registers with the
// ModelLodManager while enabled; the manager hands it levels, and SetLODS switches on, in every part,
// the renderer of the level (limited to the part's last renderer) and switches the part's other
// renderers off. When that renderer is missing the part falls back to its renderer 0, still with the
// others off, so one part never shows two levels at once. Parts are independent: a part with fewer
// renderers shows its own last one and does not lower the level of the parts after it.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "render/scene/ModelLodMesh.h"

class ModelLodVolume : public vessa::Behaviour {
    VESSA_OBJECT(ModelLodVolume, vessa::Behaviour)
public:
    ModelLodVolume() = default;
    ModelLodVolume(const ModelLodVolume& o);

    std::vector<ModelLodMesh> lodList;
    int lastLod = 0;
    int MaxLod = 0;
    float Size = 0;
    vessa::Vector3 lastPosition;
    std::vector<float> ScreenRelativeTransitionHeight{1.0f, 0.7f, 0.4f};
    float MinDistance = 5;
    bool forceLod = false;  // held by ForceLod: automatic changes are ignored

    void SetLODS(int lod);
    void UpdateLod(const vessa::GameObject* camera, float halfAngle);
    void ForceLod(int lod);
    void DisableForceLod() { forceLod = false; }
    // MaxLod = the largest renderer count over the parts (0 without parts).
    void GetMaxLod();
    // Whether the volume moved 0.1 or more since the last detected move (which it then records).
    bool IsPositionChange();

    static int GetCurrentLOD(const ModelLodVolume* volume, const vessa::GameObject* camera, float halfAngle);
    static int GetCurrentLOD(const std::vector<float>& lods, int maxLOD, float relativeHeight,
                             const vessa::GameObject* camera);
    static float GetRelativeHeight(const ModelLodVolume* volume, const vessa::GameObject* camera,
                                   float halfAngle);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};
