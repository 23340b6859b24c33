// Game.Plugin.NcMovePosition: moves its object at a constant velocity (own or world axes) after a
// delay, until it has covered `distance` (0 or less: no limit; the last step may pass it). Every
// enable returns it to the local position captured when the component was created.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Game::Plugin {

class NcMovePosition : public vessa::Behaviour {
    VESSA_OBJECT(NcMovePosition, vessa::Behaviour)
public:
    NcMovePosition() = default;
    NcMovePosition(const NcMovePosition&) = default;

    float moveSpeedX = 0, moveSpeedY = 0, moveSpeedZ = 0;
    float delay = 0;
    float distance = -1;
    bool bSelf = false;
    float curTime = 0;
    float moveDis = 0;
    vessa::Vector3 startPos;
    vessa::Vector3 moveDir;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace Game::Plugin
