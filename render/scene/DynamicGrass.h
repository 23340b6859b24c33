// Grass bending: sphere markers that register while enabled, and a driver that publishes up to four
// of them, a sphere around the player's character and the character's position and facing as
// global shader values the grass shaders bend and darken grass with.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector4.h"

namespace Game::Vek {

class DynamicGrassSphere : public vessa::Behaviour {
    VESSA_OBJECT(DynamicGrassSphere, vessa::Behaviour)
public:
    DynamicGrassSphere() = default;
    DynamicGrassSphere(const DynamicGrassSphere& o) = default;

    float Range = 1;
    vessa::Vector4 sphere;  // last published (position, radius)

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class DynamicGrass : public vessa::Behaviour {
    VESSA_OBJECT(DynamicGrass, vessa::Behaviour)
public:
    DynamicGrass() = default;
    DynamicGrass(const DynamicGrass& o) : Behaviour(o), Range(o.Range), checkTick(o.checkTick) {}

    static std::vector<vessa::Ref<DynamicGrassSphere>>& grassSpheres() { return grassSpheres_; }
    static void AddGrassSphere(DynamicGrassSphere* sphere);
    static void RemoveAddGrassSphere(DynamicGrassSphere* sphere);

    float Range = 1;
    float checkTick = 0;  // seconds between updates; 0 or less: every frame

    void SetRole(vessa::GameObject* role);

protected:
    void Update() override;

private:
    float tick_ = 0;
    vessa::Ref<vessa::Transform> own_;
    vessa::Ref<vessa::Transform> roleRef_;
    std::array<vessa::Vector4, 4> obstacles_{};
    vessa::Vector4 sphereAO_;

    static std::vector<vessa::Ref<DynamicGrassSphere>> grassSpheres_;
};

}  // namespace Game::Vek
