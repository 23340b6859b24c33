// Afterimages shared by MoveGhostEffect (switched by the scripts, drawn only at a distance from the
// body) and ModelGhostEffect (on model templates): while the character moves, every `bakeDistance`
// units its skinned meshes are baked into snapshots (mesh and material owned by the snapshot) that are
// drawn as immediate draws for `keepTime` seconds, "_Alpha" fading linearly. Each frame: the auto-off
// check, then ageing and drawing from last to first, then the snapshot check; a snapshot taken in a
// frame is first drawn in the next. Disabling destroys every snapshot.
//
// Without the ghost shader (its bundle not loaded) no snapshot is taken and none is drawn while
// `shader` is none; with no snapshots the component still switches itself off after
// `autoDisableTime`. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Game::Vek {

struct MoveGhostEffectTraits {
    static constexpr const char* kName = "MoveGhostEffect";
    static constexpr const char* kShader = "Custom/Character/zt_character_ghost";
    static constexpr bool kDisableWhenCreated = true;
    static constexpr bool kCollectOnEveryEnable = true;
    static constexpr bool kDrawWindow = true;
    static constexpr bool kPlaceWithTarget = false;
};

struct ModelGhostEffectTraits {
    static constexpr const char* kName = "ModelGhostEffect";
    static constexpr const char* kShader = "Custom/Character/zt_character_ghost2";
    static constexpr bool kDisableWhenCreated = false;
    static constexpr bool kCollectOnEveryEnable = false;
    static constexpr bool kDrawWindow = false;
    static constexpr bool kPlaceWithTarget = true;
};

template <class Traits>
class GhostEffect : public vessa::Behaviour {
public:
    // One snapshot: the baked mesh and its material (both owned) and where it is drawn.
    class SkinMeshInfo {
    public:
        vessa::Ref<vessa::SkinnedMeshRenderer> target;
        vessa::Ref<vessa::Mesh> mesh;
        vessa::Ref<vessa::Material> material;
        vessa::Matrix4x4 localToWorldMatrix;  // ModelGhostEffect
        vessa::Vector3 position;              // MoveGhostEffect
        vessa::Quaternion rotation;           // MoveGhostEffect
        int layer = 0;
        float time = 0;
        // The matrix the snapshot is drawn with.
        vessa::Matrix4x4 Placement() const;
        void Destroy();
    };

    static inline std::string ghostShaderName = Traits::kShader;

    GhostEffect() = default;

    float bakeDistance = 0.6f;
    float recordTime = 0;
    float keepTime = 0.2f;
    float multiple = 1;
    vessa::Color color{1.0f, 247 / 255.0f, 177 / 255.0f, 100 / 255.0f};
    bool bLinerOut = true;
    bool bRecordMove = true;
    bool bAutoDisable = true;
    float autoDisableTime = 0.5f;
    float drawNearDistance = 0.5f;        // MoveGhostEffect only
    float drawFarDistance = 7;            // MoveGhostEffect only
    vessa::Ref<vessa::Transform> target;  // ModelGhostEffect only
    vessa::Ref<vessa::Shader> shader;
    std::vector<vessa::Ref<vessa::SkinnedMeshRenderer>> skins;

    void SetEnable(bool bEnable);
    void ResetTick();
    void UpdateSkins();
    void ClearModelMesh();

    const std::vector<SkinMeshInfo>& snapshots() const { return state_.skinMeshList; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The per-frame step (Update of the variants).
    void Step();

private:
    void TakeSnapshot();

    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        vessa::Vector3 lastPos;
        float recordTick = 0;
        float autoDisableTick = 0;
        std::vector<SkinMeshInfo> skinMeshList;
    };
    State state_;
};

extern template class GhostEffect<MoveGhostEffectTraits>;
extern template class GhostEffect<ModelGhostEffectTraits>;

}  // namespace Game::Vek
