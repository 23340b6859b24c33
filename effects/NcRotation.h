// Game.Plugin.NcRotation: turns its object at a constant angular velocity (degrees per second, own
// or world axes) after a delay; every enable restores the rotation captured at creation (world or
// local by defaultWorld).
#pragma once

#include "effects/NcEffectBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Game::Plugin {

class NcRotation : public NcEffectBehaviour {
    VESSA_OBJECT(NcRotation, NcEffectBehaviour)
public:
    NcRotation() = default;
    NcRotation(const NcRotation&) = default;

    float m_delay = 0;
    bool m_bWorldSpace = false;
    vessa::Vector3 m_vRotationValue{0, 360, 0};
    bool defaultWorld = true;
    vessa::Quaternion m_defaultQua = vessa::Quaternion::identity();
    float m_elapse = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace Game::Plugin
