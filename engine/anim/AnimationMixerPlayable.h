// AnimationMixerPlayable: makes mixer nodes. A mixer blends the poses of its inputs by their
// weights; with `normalizeWeights`, each input counts weight / (sum of the input weights) whenever
// that sum is above 0. Negative weights count as 0.
#pragma once

#include "engine/anim/Playable.h"

namespace vessa {

class AnimationMixerPlayable {
public:
    static Playable Create(const PlayableGraph& graph, int inputCount = 0, bool normalizeWeights = false);
};

}  // namespace vessa
