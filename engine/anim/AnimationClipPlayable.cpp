#include "engine/anim/AnimationClipPlayable.h"

#include "engine/anim/GraphStore.h"

namespace vessa {

Playable AnimationClipPlayable::Create(const PlayableGraph& graph, AnimationClip* clip) {
    Playable p = GraphStore::Get().CreateNode(graph, PlayableKind::Clip, 0);
    if (NodeData* n = GraphStore::Get().Find(p)) {
        n->clip = clip;
        n->duration = clip ? clip->length() : Playable::kInfinity;
    }
    return p;
}

}  // namespace vessa
