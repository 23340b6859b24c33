// PlayableBehaviour: the callbacks of a script node of a PlayableGraph. The graph keeps the
// behaviour alive (shared ownership) until the node is destroyed. An exception escaping a callback
// is logged and the update goes on.
#pragma once

#include "engine/anim/Playable.h"

namespace vessa {

struct FrameData {
    float deltaTime = 0;        // the graph's delta of this update, not scaled by node speeds
    double effectiveSpeed = 1;  // the product of the speeds from the output down to this node
    int frameId = 0;            // counts the graph's updates
};

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    // Right after the node was made (its graph and ports exist).
    virtual void OnPlayableCreate(const Playable& playable) {}
    // Each update, after the node's time advanced, before the nodes feeding it are prepared.
    virtual void PrepareFrame(const Playable& playable, const FrameData& info) {}
    // When the graph stops, for each script node still valid.
    virtual void OnGraphStop(const Playable& playable) {}
};

}  // namespace vessa
