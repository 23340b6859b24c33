// An animator controller as data: its parameters (float, int, bool, trigger, with defaults) and its
// layers, each with a default weight, a default state and named states that play a clip at a speed.
// Nothing runs it headless: the engine's animation graph is driven by its users (docs/engine.md,
// Animation); the controller is what a bundle holds and what scripts load and pass on. Clips are held
// as handles (a clip destroyed meanwhile reads null). `animationClips` lists the clips its states
// use, each once, in state order.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/core/Object.h"

namespace vessa {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorControllerState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    std::string tag;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorControllerState> states;
};

class AnimatorController : public Object {
    VESSA_OBJECT(AnimatorController, Object)
public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = default;

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    // Replaces a parameter of the same name.
    void AddParameter(AnimatorControllerParameter p);
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
    void AddLayer(AnimatorControllerLayer layer) { layers_.push_back(std::move(layer)); }
    void Clear();

    // The live clips of every state, each once, in layer and state order.
    std::vector<AnimationClip*> animationClips() const;

private:
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
};

}  // namespace vessa
