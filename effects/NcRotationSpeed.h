// Game.Plugin.NcRotationSpeed: turns its object at a speed that ramps linearly between two angular
// velocities over addSpeedTime seconds, then holds (or, with bLoop, ramps again; with bPingPong too,
// back the other way). Every enable restores the world rotation captured at creation.
#pragma once

#include "effects/NcEffectBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Game::Plugin {

class NcRotationSpeed : public NcEffectBehaviour {
    VESSA_OBJECT(NcRotationSpeed, NcEffectBehaviour)
public:
    NcRotationSpeed() = default;
    NcRotationSpeed(const NcRotationSpeed&) = default;

    float m_delay = 0;
    float addSpeedTime = 1;
    bool bLoop = false;
    bool bPingPong = false;
    bool m_bWorldSpace = false;
    vessa::Vector3 startRotationValue{0, 0, 0};
    vessa::Vector3 endRotationValue{0, 360, 0};
    vessa::Quaternion m_defaultQua = vessa::Quaternion::identity();
    float m_elapse = 0;
    vessa::Vector3 curRotationValue;
    bool bForward = true;

    void Awake() override { m_defaultQua = transform()->rotation(); }
    void OnEnable() override;
    void Update() override;
};

}  // namespace Game::Plugin
