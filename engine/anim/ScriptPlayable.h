// ScriptPlayable: makes script nodes, whose behaviour (PlayableBehaviour) the graph calls back.
#pragma once

#include <memory>

#include "engine/anim/Playable.h"
#include "engine/anim/PlayableBehaviour.h"

namespace vessa {

class ScriptPlayable {
public:
    // A node with `inputCount` empty input ports and one output port; calls the behaviour's
    // OnPlayableCreate before returning. The null node for an invalid graph or no behaviour.
    static Playable Create(const PlayableGraph& graph, std::shared_ptr<PlayableBehaviour> behaviour,
                           int inputCount = 0);
};

}  // namespace vessa
