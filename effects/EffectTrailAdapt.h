// EffectTrailAdapt: shortens an object's trail while it moves fast. Every fifth frame it measures
// the horizontal speed since the last measurement; up to ownerNormalSpeed the trail keeps its own
// length (initTime), from there it shrinks linearly to minTime at twice that speed and above.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/TrailRenderer.h"

class EffectTrailAdapt : public vessa::Behaviour {
    VESSA_OBJECT(EffectTrailAdapt, vessa::Behaviour)
public:
    EffectTrailAdapt() = default;
    EffectTrailAdapt(const EffectTrailAdapt&) = default;

    float initTime = 1;
    vessa::Ref<vessa::TrailRenderer> render;
    int frame = 0;
    float minTime = 0.1f;
    float ownerNormalSpeed = 5;
    float curSpeed = 0;
    vessa::Vector3 lastPostion;
    float passTime = 0;

    void Start() override;
    void Update() override;
};
