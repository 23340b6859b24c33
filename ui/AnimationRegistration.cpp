#include "ui/AnimationRegistration.h"

#include "lua/Binding.h"
#include "ui/CustomPlayableExtensions.h"
#include "ui/PlayableGenInfo.h"
#include "ui/SimpleAnimation.h"
#include "ui/SimpleAnimationState.h"

namespace {

using vessa::AnimationClip;
using Keeper = SimpleAnimationPlayable;
using Info = Keeper::StateInfo;
using States = Keeper::StateManagement;
using Handle = Keeper::StateHandle;
using std::string_view;

void RegisterKeeper(lua::Registry& reg) {
    reg.Class<Keeper>("SimpleAnimationPlayable")
        .Property("keepStoppedPlayablesConnected", &Keeper::keepStoppedPlayablesConnected,
                  &Keeper::set_keepStoppedPlayablesConnected)
        .Event("onDone", &Keeper::onDone)
        .Property("states", [](const Keeper& k) { return k.states(); })
        .Property("playable", [](const Keeper& k) { return vessa::Playable(k.playable()); })
        .Method("GetInput", &Keeper::GetInput)
        .Method("GetStates", &Keeper::GetStates)
        .Method("GetState", &Keeper::GetState)
        .Method("GetStateInfo", &Keeper::GetStateInfo)
        .Method("AddClip", &Keeper::AddClip)
        .Method("RemoveClip", [](Keeper& k, AnimationClip* c) { return k.RemoveClip(c); })
        .Method("RemoveClip", [](Keeper& k, string_view n) { return k.RemoveClip(n); })
        .Method("Play", &Keeper::Play, lua::Default(0.0f))
        .Method("PlayNormalizeTime", &Keeper::PlayNormalizeTime, lua::Default(0.0f))
        .Method("PlayQueued", &Keeper::PlayQueued, lua::Default(Keeper::kQueueCompleteOthers))
        .Method("Rewind", [](Keeper& k, string_view n) { return k.Rewind(n); })
        .Method("Rewind", [](Keeper& k) { k.Rewind(); })
        .Method("Stop", &Keeper::Stop)
        .Method("StopAll", &Keeper::StopAll)
        .Method("IsPlaying", [](const Keeper& k, string_view n) { return k.IsPlaying(n); })
        .Method("IsPlaying", [](const Keeper& k) { return k.IsPlaying(); })
        .Property("isPlaying", [](const Keeper& k) { return k.IsPlaying(); })
        .Method("IsPlayTimeEnd", &Keeper::IsPlayTimeEnd)
        .Method("GetStateIsLoop", &Keeper::GetStateIsLoop)
        .Method("GetStateLength", &Keeper::GetStateLength)
        .Method("GetStatePlayingTime", &Keeper::GetStatePlayingTime)
        .Method("GetClipCount", &Keeper::GetClipCount)
        .Method("Crossfade", &Keeper::Crossfade)
        .Method("CrossfadeQueued", &Keeper::CrossfadeQueued, lua::Default(Keeper::kQueueCompleteOthers))
        .Method("Blend", &Keeper::Blend)
        .Method("ValidateIndex", &Keeper::ValidateIndex)
        .Method("ValidateInput", &Keeper::ValidateInput);

    reg.Class<Info>("SimpleAnimationPlayable.StateInfo")
        .Method("Initialize",
                [](Info& s, std::string name, AnimationClip* clip, int wrap) {
                    s.Initialize(std::move(name), clip, static_cast<vessa::WrapMode>(wrap));
                })
        .Method("GetTime", &Info::GetTime)
        .Method("SetTime", &Info::SetTime)
        .Method("Enable", &Info::Enable)
        .Method("Disable", &Info::Disable)
        .Method("Pause", &Info::Pause)
        .Method("Play", &Info::Play)
        .Method("Stop", &Info::Stop)
        .Method("ForceWeight", &Info::ForceWeight)
        .Method("SetWeight", &Info::SetWeight)
        .Method("FadeTo", &Info::FadeTo)
        .Method("DestroyPlayable", &Info::DestroyPlayable)
        .Method("SetAsCloneOf", &Info::SetAsCloneOf)
        .Method("ResetDirtyFlags", &Info::ResetDirtyFlags)
        .Method("InvalidateTime", &Info::InvalidateTime)
        .Property("enabled", &Info::enabled)
        .Property("index", &Info::index)
        .Property("stateName", &Info::stateName)
        .Property("fading", &Info::fading)
        .Property("time", [](Info& s) { return s.GetTime(); })
        .Property("targetWeight", &Info::targetWeight)
        .Property("weight", &Info::weight)
        .Property("fadeSpeed", &Info::fadeSpeed)
        .Property("speed", &Info::speed, &Info::set_speed)
        .Property("playableDuration", &Info::playableDuration)
        .Property("clip", &Info::clip)
        .Property("playable", [](const Info& s) { return vessa::Playable(s.playable()); })
        .Property("wrapMode", [](const Info& s) { return static_cast<int>(s.wrapMode()); })
        .Property("isClone", &Info::isClone)
        .Property("isReadyForCleanup", &Info::isReadyForCleanup)
        .Property("parentState", [](const Info& s) { return Handle(s.parentState()); })
        .Property("enabledDirty", &Info::enabledDirty)
        .Property("weightDirty", &Info::weightDirty)
        .Property("isDone", &Info::isDone);

    reg.Class<States>("SimpleAnimationPlayable.StateManagement")
        .Method("InsertState", &States::InsertState)
        .Method("RemoveState", &States::RemoveState)
        .Method("StopState", &States::StopState)
        .Method("FindState", &States::FindState)
        .Method("AnyStatePlaying", &States::AnyStatePlaying)
        .Method("RemoveClip", &States::RemoveClip)
        .Method("EnableState", &States::EnableState)
        .Method("DisableState", &States::DisableState)
        .Method("SetInputWeight", &States::SetInputWeight)
        .Method("GetInputWeight", &States::GetInputWeight)
        .Method("SetStateTime", &States::SetStateTime)
        .Method("GetStateTime", &States::GetStateTime)
        .Method("GetStateSpeed", &States::GetStateSpeed)
        .Method("SetStateSpeed", &States::SetStateSpeed)
        .Method("GetClipLength", &States::GetClipLength)
        .Method("GetStateLength", &States::GetStateLength)
        .Method("GetStatePlayableDuration", &States::GetStatePlayableDuration)
        .Method("GetStateClip", &States::GetStateClip)
        .Method("GetStateWrapMode", &States::GetStateWrapMode)
        .Method("GetStateName", &States::GetStateName)
        .Method("SetStateName", &States::SetStateName)
        .Method("IsCloneOf", &States::IsCloneOf)
        .Property("Count", &States::Count)
        .ReadOnlyField("m_Count", &States::m_Count)
        .Method("At", &States::At);

    reg.Class<Handle>("SimpleAnimationPlayable.StateHandle")
        .Method("IsValid", &Handle::IsValid)
        .Property("enabled", &Handle::enabled, &Handle::set_enabled)
        .Property("isValid", &Handle::isValid)
        .Property("time", &Handle::time, &Handle::set_time)
        .Property("normalizedTime", &Handle::normalizedTime, &Handle::set_normalizedTime)
        .Property("speed", &Handle::speed, &Handle::set_speed)
        .Property("name", &Handle::name, &Handle::set_name)
        .Property("weight", &Handle::weight, &Handle::set_weight)
        .Property("length", &Handle::length)
        .Property("clip", &Handle::clip)
        .Property("wrapMode", &Handle::wrapMode)
        .Property("index", &Handle::index);

    reg.Class<Keeper::QueuedState>("SimpleAnimationPlayable.QueuedState")
        .Field("state", &Keeper::QueuedState::state)
        .Field("fadeTime", &Keeper::QueuedState::fadeTime);

    reg.Class<Keeper::StatesEnumerator>("SimpleAnimationPlayable.StatesEnumerator")
        .Method("MoveNext", &Keeper::StatesEnumerator::MoveNext)
        .Property("Current", &Keeper::StatesEnumerator::Current)
        .Method("Reset", &Keeper::StatesEnumerator::Reset);

    reg.Class<CustomPlayableExtensions>("CustomPlayableExtensions")
        .StaticMethod("ResetTime", &CustomPlayableExtensions::ResetTime);
}

void RegisterClipPlayer(lua::Registry& reg) {
    using SA = SimpleAnimation;
    using State = SA::State;
    reg.Class<SA>("SimpleAnimation")
        .Constant("kDefaultStateName", std::string(SA::kDefaultStateName))
        .Method(
            "Play", [](SA& a, string_view n, float t) { return a.Play(n, t); }, lua::Default(0.0f))
        .Method("Play", [](SA& a) { return a.Play(); })
        .Method("PlayNormalizeTime", &SA::PlayNormalizeTime, lua::Default(0.0f))
        .Method("CrossFade", &SA::CrossFade)
        .Method("CrossFadeQueued", &SA::CrossFadeQueued, lua::Default(Keeper::kQueueCompleteOthers))
        .Method("PlayQueued", &SA::PlayQueued, lua::Default(Keeper::kQueueCompleteOthers))
        .Method("Blend", &SA::Blend)
        .Method("Stop", [](SA& a, string_view n) { a.Stop(n); })
        .Method("Stop", [](SA& a) { a.Stop(); })
        .Method("Rewind", [](SA& a, string_view n) { a.Rewind(n); })
        .Method("Rewind", [](SA& a) { a.Rewind(); })
        .Method("Sample", &SA::Sample)
        .Method("AddClip", &SA::AddClip)
        .Method("AddState", &SA::AddState)
        .Method("RemoveState", &SA::RemoveState)
        .Method("RemoveClip", &SA::RemoveClip)
        .Method("IsPlaying", &SA::IsPlaying)
        .Property("isPlaying", &SA::isPlaying)
        .Method("IsPlayTimeEnd", &SA::IsPlayTimeEnd)
        .Method("GetStateIsLoop", &SA::GetStateIsLoop)
        .Method("GetStateLength", &SA::GetStateLength)
        .Method("GetStatePlayingTime", &SA::GetStatePlayingTime)
        .Method("GetStateInfo", &SA::GetStateInfo)
        .Method("GetClipCount", &SA::GetClipCount)
        .Method("GetState", &SA::GetState)
        .Method("GetStates", &SA::GetStates)
        .Method("GetStatesArray", &SA::GetStatesArray)
        .Method("GetStatesNamesArray", &SA::GetStatesNamesArray)
        .Method("SetDefaultAnimation", &SA::SetDefaultAnimation)
        .Method("Initialize", &SA::Initialize)
        .Method("AddClipsInEditor", &SA::AddClipsInEditor)
        .Method("GetAnimationClips",
                [](const SA& a) {
                    std::vector<AnimationClip*> out;
                    a.GetAnimationClips(out);
                    return out;
                })
        .Property("animator", &SA::animator)
        .Property("animateUpdateMode", &SA::animateUpdateMode, &SA::set_animateUpdateMode)
        .Property("intAnimateUpdateMode", &SA::intAnimateUpdateMode, &SA::set_intAnimateUpdateMode)
        .Property("cullingMode", &SA::cullingMode, &SA::set_cullingMode)
        .Property("intCullingMode", &SA::intCullingMode, &SA::set_intCullingMode)
        .Property("playAutomatically", &SA::playAutomatically, &SA::set_playAutomatically)
        .Property("speed", &SA::speed, &SA::set_speed)
        .Property("clip", &SA::clip, &SA::set_clip)
        .Property("wrapMode", &SA::wrapMode, &SA::set_wrapMode)
        .Property("intWrapMode", &SA::intWrapMode, &SA::set_intWrapMode)
        .Property("ClipABName", &SA::ClipABName, &SA::set_ClipABName)
        .Property("defaultAnimationName", &SA::defaultAnimationName, &SA::set_defaultAnimationName)
        .Property("defaultAnimationClip", &SA::defaultAnimationClip, &SA::set_defaultAnimationClip);

    reg.Class<State>("SimpleAnimation.State")
        .Property("enabled", &State::enabled, &State::set_enabled)
        .Property("isValid", &State::isValid)
        .Property("time", &State::time, &State::set_time)
        .Property("normalizedTime", &State::normalizedTime, &State::set_normalizedTime)
        .Property("speed", &State::speed, &State::set_speed)
        .Property("name", &State::name, &State::set_name)
        .Property("weight", &State::weight, &State::set_weight)
        .Property("length", &State::length)
        .Property("clip", &State::clip)
        .Property("wrapMode", &State::wrapMode, &State::set_wrapMode);

    reg.Class<SA::EditorState>("SimpleAnimation.EditorState")
        .Constructor<>()
        .Property(
            "clip", [](const SA::EditorState& s) { return s.clip.Get(); },
            [](SA::EditorState& s, AnimationClip* c) { s.clip = c; })
        .Field("name", &SA::EditorState::name)
        .Field("defaultState", &SA::EditorState::defaultState);

    reg.Class<PlayableGenInfo>("PlayableGenInfo")
        .Field("totalPlayableCount", &PlayableGenInfo::totalPlayableCount)
        .Property("mainPlayable", &PlayableGenInfo::GetMainPlayable, &PlayableGenInfo::set_mainPlayable)
        .Property("playables", &PlayableGenInfo::playablesList, &PlayableGenInfo::set_playables)
        .Field("totalAnimBundleCount", &PlayableGenInfo::totalAnimBundleCount)
        .Field("mainAnimBundleName", &PlayableGenInfo::mainAnimBundleName)
        .Field("animBundleNames", &PlayableGenInfo::animBundleNames)
        .Method("GetMainPlayable", &PlayableGenInfo::GetMainPlayable)
        .Method("GetPlayable", &PlayableGenInfo::GetPlayable)
        .Method("GetMainAnimBundleName", &PlayableGenInfo::GetMainAnimBundleName)
        .Method("GetAnimBundleName", &PlayableGenInfo::GetAnimBundleName)
        .Method("PlayableUseDefaultAnimation", &PlayableGenInfo::PlayableUseDefaultAnimation);
}

}  // namespace

void RegisterUiAnimation(lua::Registry& reg) {
    RegisterKeeper(reg);
    RegisterClipPlayer(reg);
}

void RegisterUiAnimationTypes() {
    vessa::Animator::RegisterType();
    SimpleAnimation::RegisterType();
    PlayableGenInfo::RegisterType();
}
