#include "engine/anim/AnimationMixerPlayable.h"

#include "engine/anim/GraphStore.h"

namespace vessa {

Playable AnimationMixerPlayable::Create(const PlayableGraph& graph, int inputCount, bool normalizeWeights) {
    Playable p = GraphStore::Get().CreateNode(graph, PlayableKind::Mixer, inputCount);
    if (NodeData* n = GraphStore::Get().Find(p)) n->normalize = normalizeWeights;
    return p;
}

}  // namespace vessa
