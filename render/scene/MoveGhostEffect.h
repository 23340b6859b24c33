// The afterimages the scripts switch on while a character dashes (GhostEffect.h): off when created,
// renderers collected anew on every enable, snapshots placed at their renderer's position and rotation
// and drawn only between `drawNearDistance` and `drawFarDistance` from the body.
#pragma once

#include "render/scene/GhostEffect.h"

namespace Game::Vek {

class MoveGhostEffect : public GhostEffect<MoveGhostEffectTraits> {
    VESSA_OBJECT(MoveGhostEffect, vessa::Behaviour)
public:
    MoveGhostEffect() = default;
    void Update() override { Step(); }
};

}  // namespace Game::Vek
