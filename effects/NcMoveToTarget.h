// Game.Plugin.NcMoveToTarget: moves its object toward a target along a curve over `duration` after
// a delay, from the position captured at creation (world or local positions by bWorld). Without a
// target it stays at its start. A duration of 0 or less jumps to the curve's end at once.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace Game::Plugin {

class NcMoveToTarget : public vessa::Behaviour {
    VESSA_OBJECT(NcMoveToTarget, vessa::Behaviour)
public:
    NcMoveToTarget() = default;
    NcMoveToTarget(const NcMoveToTarget&) = default;

    float delay = 0;
    float duration = 1;
    vessa::Ref<vessa::GameObject> target;
    vessa::AnimationCurve m_AniCurve = vessa::AnimationCurve::Linear(0, 0, 1, 1);
    bool bWorld = false;
    bool bMoveEnd = false;
    float curTime = 0;
    vessa::Vector3 startWorldPos, startLocalPos;
    vessa::Vector3 moveDir;
    vessa::Ref<vessa::Transform> m_trs;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace Game::Plugin
