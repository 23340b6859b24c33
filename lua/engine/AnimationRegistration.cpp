#include "lua/engine/AnimationRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipSampler.h"
#include "engine/anim/Playable.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "lua/Registry.h"

namespace lua {

using namespace vessa;

void RegisterEngineAnimation(Registry& reg) {
    reg.Class<AnimationClip>("VessaEngine.AnimationClip")
        .Property("length", &AnimationClip::length)
        .Property("frameRate", &AnimationClip::frameRate, &AnimationClip::set_frameRate)
        .Property(
            "wrapMode", [](const AnimationClip& c) { return static_cast<int>(c.wrapMode()); },
            [](AnimationClip& c, int m) { c.set_wrapMode(static_cast<WrapMode>(m)); })
        .Property("isLooping", &AnimationClip::isLooping)
        .Property("legacy", &AnimationClip::legacy, &AnimationClip::set_legacy)
        .Method("SampleAnimation", [](const AnimationClip& c, GameObject* go, float time) {
            if (go) ClipSampler::SampleClip(c, go->transform(), time);
        });
    reg.Enum<WrapMode>("VessaEngine.WrapMode")
        .Value("Default", WrapMode::Default)
        .Value("Once", WrapMode::Once)
        .Value("Loop", WrapMode::Loop)
        .Value("PingPong", WrapMode::PingPong)
        .Value("ClampForever", WrapMode::ClampForever);
    reg.Class<AnimatorController>("VessaEngine.AnimatorController")
        .Property("animationClips", &AnimatorController::animationClips)
        .Property("parameterCount",
                  [](const AnimatorController& c) { return static_cast<int>(c.parameters().size()); })
        .Property("layerCount",
                  [](const AnimatorController& c) { return static_cast<int>(c.layers().size()); });
    reg.Class<Animator>("VessaEngine.Animator")
        .Property("updateMode", &Animator::updateMode, &Animator::set_updateMode)
        .Property("cullingMode", &Animator::cullingMode, &Animator::set_cullingMode);
    reg.Class<Playable>("VessaEngine.Playables.Playable")
        .Method("IsValid", &Playable::IsValid)
        .Method("IsNull", &Playable::IsNull)
        .Method("GetTime", &Playable::GetTime)
        .Method("GetDuration", &Playable::GetDuration)
        .Method("GetSpeed", &Playable::GetSpeed)
        .Method("IsDone", &Playable::IsDone)
        .Method("GetInputCount", &Playable::GetInputCount)
        .Method("GetInputWeight", &Playable::GetInputWeight)
        .Method("GetPlayState", [](const Playable& p) { return static_cast<int>(p.GetPlayState()); });
}

}  // namespace lua
