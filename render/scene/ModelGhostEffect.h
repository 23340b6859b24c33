// The afterimages of model templates (GhostEffect.h): renderers collected on enable only when none are
// set, snapshots placed with the world matrix of `target` (else of their renderer's object) and always
// drawn. Not reached by the scripts.
#pragma once

#include "render/scene/GhostEffect.h"

namespace Game::Vek {

class ModelGhostEffect : public GhostEffect<ModelGhostEffectTraits> {
    VESSA_OBJECT(ModelGhostEffect, vessa::Behaviour)
public:
    ModelGhostEffect() = default;
    void Update() override { Step(); }
};

}  // namespace Game::Vek
