// The one model LOD manager, on its own object "ModelLodManager" kept across scene loads. A step
// routine walks the registered ModelLodVolumes: volumes on the "UI" / "UI3D" layers are held at level
// 0, a forced level (SetForceLod) is set on the rest, and otherwise a volume's level is recomputed
// when it moved 0.1 or more or the camera moved or turned, at most `step` + 1 recomputations a frame.
//
// Enabling the manager starts the routine only when none runs; the engine stopping it (object
// deactivated or destroyed) leaves a handle that reads done, which never blocks a restart. A layer
// name the game has not defined adds nothing to `ignoreMask`.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

class ModelLodVolume;

class ModelLodManager : public vessa::Behaviour {
    VESSA_OBJECT(ModelLodManager, vessa::Behaviour)
public:
    ModelLodManager();
    ModelLodManager(const ModelLodManager& o);

    std::vector<vessa::Ref<ModelLodVolume>> lodVolumes;
    vessa::Vector3 m_LastCameraPosition;
    vessa::Quaternion m_LastCameraRotation{0, 0, 0, 0};
    vessa::Ref<vessa::Camera> mCamera;
    int step = 5;
    vessa::WaitForSeconds waitTimeFrame;
    vessa::WaitForSeconds waitTimeOne;
    int ignoreMask = 0;
    int forceLod = -1;

    // The manager, made on first use.
    static ModelLodManager* Instance();
    // The manager when one lives; never makes one.
    static ModelLodManager* Existing();

    void SetForceLod(int lod) { forceLod = lod; }
    void AddVolume(ModelLodVolume* lod);
    void RemoveVolume(ModelLodVolume* lod);

    // The pass routine's handle; reads done once the routine ended or the engine stopped it.
    const vessa::RoutineHandle& routine() const { return cor_; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    vessa::Routine CameraLodCull();
    vessa::RoutineHandle cor_;
};
