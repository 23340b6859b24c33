// Ray hiding (scene-set, normally on the camera): every `checkTick` seconds casts a ray from its object
// towards `role` (exactly the distance to it) or, without a role, `distance` units straight ahead,
// against `layMask`; every object hit gets a CustomRayCastHide that keeps its renderer off for
// `autoActiveTime` seconds after the latest hit. The hit buffer is allocated once, again only when
// `maxHitCount` changes. Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace Game::Vek {

class CustomRayCast : public vessa::Behaviour {
    VESSA_OBJECT(CustomRayCast, vessa::Behaviour)
public:
    CustomRayCast() = default;

    float checkTick = 0.5f;
    float autoActiveTime = 1;
    int layMask = -1;
    float distance = 100;
    vessa::Ref<vessa::GameObject> role;

    int maxHitCount() const { return maxHitCount_; }
    // Reallocates the hit buffer (a negative count gives none).
    void set_maxHitCount(int n);

    void Update() override;

protected:
    void Awake() override;
    void OnEnable() override { tick_ = 0; }

private:
    int maxHitCount_ = 10;
    float tick_ = 0;
    std::vector<vessa::RaycastHit> hits_;
    vessa::Ref<vessa::Transform> tr_;
    vessa::Ray ray_;
};

}  // namespace Game::Vek
