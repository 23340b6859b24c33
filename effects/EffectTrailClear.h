// EffectTrailClear: clears the trails of its object and its active children each time it is
// enabled, so a pooled effect does not draw the trail of its last use. The trails are collected
// once, when the component is created.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/TrailRenderer.h"

class EffectTrailClear : public vessa::Behaviour {
    VESSA_OBJECT(EffectTrailClear, vessa::Behaviour)
public:
    EffectTrailClear() = default;
    EffectTrailClear(const EffectTrailClear&) = default;

    void OnEnableHandler();

    std::vector<vessa::Ref<vessa::TrailRenderer>> trailRenders;

    void Awake() override;
    void OnEnable() override { OnEnableHandler(); }
};
