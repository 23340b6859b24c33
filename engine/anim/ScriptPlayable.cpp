#include "engine/anim/ScriptPlayable.h"

#include "engine/anim/GraphStore.h"
#include "engine/log/Debug.h"

namespace vessa {

Playable ScriptPlayable::Create(const PlayableGraph& graph, std::shared_ptr<PlayableBehaviour> behaviour,
                                int inputCount) {
    if (!behaviour) return {};
    Playable p = GraphStore::Get().CreateNode(graph, PlayableKind::Script, inputCount);
    NodeData* n = GraphStore::Get().Find(p);
    if (!n) return {};
    n->behaviour = behaviour;
    try {
        behaviour->OnPlayableCreate(p);
    } catch (...) {
        Debug::LogCurrentException("PlayableBehaviour.OnPlayableCreate");
    }
    return p;
}

}  // namespace vessa
