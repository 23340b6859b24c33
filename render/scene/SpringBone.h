// Stand-in for the spring-bone physics component of hair, cloth and ornaments: it does not simulate.
// It holds what the framework reads and writes: the gravity, the collider slots, the parallel list of
// collider paths below a base object (`m_CollidersPath`), the per-bone `forceUpdate` flag, and
// UpdateBoneColliders, which fills empty slots from their paths. Its update steps (fixed step, frame,
// after all updates) pass the gate only while DynamicBoneSetting::canUpdate or `forceUpdate` is set;
// they count the steps that passed (`updateSteps`) and do nothing else.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "render/scene/SpringBoneCollider.h"

class SpringBone : public vessa::Behaviour {
    VESSA_OBJECT(SpringBone, vessa::Behaviour)
public:
    SpringBone() = default;

    vessa::Vector3 m_Gravity;
    std::vector<vessa::Ref<SpringBoneCollider>> m_Colliders;
    std::vector<std::string> m_CollidersPath;  // per slot: the collider's object below a base object
    bool forceUpdate = false;

    // For every empty slot with a path: the collider of the object at that path below `baseObj` (the
    // slot stays empty when the path or the collider is missing). Filled slots are left alone.
    void UpdateBoneColliders(vessa::GameObject* baseObj);

    // The update gate.
    bool CanUpdate() const;
    int updateSteps() const { return updateSteps_; }

    void FixedUpdate() override { Step(); }
    void Update() override { Step(); }
    void LateUpdate() override { Step(); }

private:
    void Step() {
        if (CanUpdate()) ++updateSteps_;
    }
    int updateSteps_ = 0;
};
