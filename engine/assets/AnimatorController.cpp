#include "engine/assets/AnimatorController.h"

#include <algorithm>

namespace vessa {

void AnimatorController::AddParameter(AnimatorControllerParameter p) {
    for (auto& q : parameters_)
        if (q.name == p.name) {
            q = std::move(p);
            return;
        }
    parameters_.push_back(std::move(p));
}

void AnimatorController::Clear() {
    parameters_.clear();
    layers_.clear();
}

std::vector<AnimationClip*> AnimatorController::animationClips() const {
    std::vector<AnimationClip*> out;
    for (auto& layer : layers_)
        for (auto& s : layer.states)
            if (AnimationClip* c = s.clip.Get(); c && std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
    return out;
}

}  // namespace vessa
