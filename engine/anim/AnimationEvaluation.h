// One entry of an output's evaluation record: a clip that contributed to the output's pose in the
// last evaluation, the clip player's local time (unwrapped) and the clip's share of the pose (the
// product of the input weights from the output down, each mixer's normalised). Entries come in
// graph order (inputs in port order); clips of weight 0 are left out.
#pragma once

#include "engine/core/Object.h"

namespace vessa {

class AnimationClip;

struct AnimationEvaluation {
    Ref<AnimationClip> clip;
    double time = 0;
    float weight = 0;
};

}  // namespace vessa
