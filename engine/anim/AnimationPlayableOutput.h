// AnimationPlayableOutput: a handle to a graph output bound to an animator. Each update evaluates
// the output's source node into the output's evaluation record (AnimationEvaluation entries, which
// tests read) and, when the animator is live and enabled, samples the clips of the record onto the
// transforms below the animator's object (ClipSampler).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvaluation.h"
#include "engine/anim/Playable.h"

namespace vessa {

class Animator;

class AnimationPlayableOutput {
public:
    AnimationPlayableOutput() = default;

    static AnimationPlayableOutput Create(const PlayableGraph& graph, std::string name, Animator* target);

    bool IsOutputValid() const;
    PlayableGraph GetGraph() const { return graph_; }
    Animator* GetTarget() const;
    void SetTarget(Animator* target) const;
    Playable GetSourcePlayable() const;
    void SetSourcePlayable(const Playable& source, int port = 0) const;

    // The entries of the last evaluation (empty before the first), and how many evaluations ran.
    const std::vector<AnimationEvaluation>& evaluation() const;
    int evaluationCount() const;

private:
    friend class GraphStore;
    AnimationPlayableOutput(PlayableGraph g, uint32_t index) : graph_(g), index_(index) {}
    PlayableGraph graph_;
    uint32_t index_ = 0;
};

}  // namespace vessa
