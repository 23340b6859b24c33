#include "engine/anim/AnimationPlayableOutput.h"

#include "engine/anim/GraphStore.h"

namespace vessa {

namespace {
OutputData* O(const AnimationPlayableOutput& o) {
    return GraphStore::Get().Find(o);
}
}  // namespace

AnimationPlayableOutput AnimationPlayableOutput::Create(const PlayableGraph& graph, std::string name,
                                                        Animator* target) {
    return GraphStore::Get().CreateOutput(graph, std::move(name), target);
}

bool AnimationPlayableOutput::IsOutputValid() const {
    return O(*this) != nullptr;
}

Animator* AnimationPlayableOutput::GetTarget() const {
    OutputData* o = O(*this);
    return o ? o->target.Get() : nullptr;
}

void AnimationPlayableOutput::SetTarget(Animator* target) const {
    if (OutputData* o = O(*this)) o->target = target;
}

Playable AnimationPlayableOutput::GetSourcePlayable() const {
    OutputData* o = O(*this);
    return o && o->source.IsValid() ? o->source : Playable();
}

void AnimationPlayableOutput::SetSourcePlayable(const Playable& source, int port) const {
    OutputData* o = O(*this);
    if (!o) return;
    if (source.IsValid() && !(source.GetGraph() == graph_)) return;
    o->source = source;
    o->sourcePort = port;
}

const std::vector<AnimationEvaluation>& AnimationPlayableOutput::evaluation() const {
    static const std::vector<AnimationEvaluation> none;
    OutputData* o = O(*this);
    return o ? o->evaluation : none;
}

int AnimationPlayableOutput::evaluationCount() const {
    OutputData* o = O(*this);
    return o ? o->evaluationCount : 0;
}

}  // namespace vessa
