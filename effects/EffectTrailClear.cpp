/*
 * Clears collected trails on enable; Awake must fill trailRenders first, and OnEnableHandler skips
 * entries that resolve to null.
 */
#include "effects/EffectTrailClear.h"

#include "engine/core/GameObject.h"

using namespace vessa;

void EffectTrailClear::Awake() {
    trailRenders.clear();
    for (TrailRenderer* t : gameObject()->GetComponentsInChildren<TrailRenderer>(false))
        trailRenders.emplace_back(t);
}

void EffectTrailClear::OnEnableHandler() {
    for (auto& t : trailRenders)
        if (TrailRenderer* r = t.Get()) r->Clear();
}
