// AnimationClipPlayable: makes clip players. A clip player plays one clip: its duration defaults to
// the clip's length (also for looping clips), and it poses the clip at its local time, wrapped by
// the clip's wrap mode. It has no inputs. Foot IK and playable IK are flags only (headless).
#pragma once

#include "engine/anim/Playable.h"

namespace vessa {

class AnimationClip;

class AnimationClipPlayable {
public:
    static Playable Create(const PlayableGraph& graph, AnimationClip* clip);
};

}  // namespace vessa
