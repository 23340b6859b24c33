// A gentle random wind through the spring bones under its object: each frame their gravity becomes
// (n x 0.005 x MoveSpeed, 0, 0), n the Perlin noise at (time, 0), or zero while the wind is off; when
// disabled, zero. The bones (inactive ones included) are collected when it first runs. Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "render/scene/SpringBone.h"

class DynamicRandomWind : public vessa::Behaviour {
    VESSA_OBJECT(DynamicRandomWind, vessa::Behaviour)
public:
    DynamicRandomWind() = default;

    std::vector<vessa::Ref<SpringBone>> springBones;
    bool isWindActive = true;
    float MoveSpeed = 1;

    void Update() override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void SetGravity(const vessa::Vector3& g);
};
