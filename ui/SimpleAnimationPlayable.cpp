#include "ui/SimpleAnimationPlayable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/AnimationMixerPlayable.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "ui/CustomPlayableExtensions.h"

using vessa::AnimationClip;
using vessa::Playable;
using vessa::WrapMode;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

void Missing(const char* before, std::string_view name, const char* after) {
    vessa::Debug::LogError(std::string(before) + std::string(name) + after);
}

void RequireClip(const AnimationClip* clip) {
    if (!clip)
        throw std::invalid_argument("ArgumentNullException: Value cannot be null.\nParameter name: clip");
}

}  // namespace

SimpleAnimationPlayable::StateHandle SimpleAnimationPlayable::HandleOf(int index) {
    auto s = m_States->At(index);
    return StateHandle(weak_from_this(), index, s ? s->m_Playable : Playable());
}

// ---- graph callbacks ----

void SimpleAnimationPlayable::OnPlayableCreate(const Playable& playable) {
    m_ActualPlayable = playable;
    vessa::PlayableGraph graph = playable.GetGraph();
    m_Mixer = vessa::AnimationMixerPlayable::Create(graph, 1, true);
    playable.SetInputCount(1);
    playable.SetInputWeight(0, 1);
    graph.Connect(m_Mixer, 0, playable, 0);
}

void SimpleAnimationPlayable::PrepareFrame(const Playable&, const vessa::FrameData& info) {
    for (auto& s : m_States->m_States)
        if (s) s->InvalidateTime();
    UpdateQueuedStates();
    UpdateStates(info.deltaTime);
    UpdateDoneStatus();
    CleanClonedStates();
}

void SimpleAnimationPlayable::OnGraphStop(const Playable&) {
    if (!m_ActualPlayable.IsValid()) return;
    for (auto& s : m_States->m_States) {
        if (!s || s->m_FadeSpeed != 0 || s->m_TargetWeight != 0) continue;
        Playable input = m_Mixer.GetInput(s->m_Index);
        if (input.IsValid()) CustomPlayableExtensions::ResetTime(input, 0);
    }
}

// ---- per-frame steps ----

float SimpleAnimationPlayable::CalculateQueueTimes() {
    float longest = -1;
    for (auto& s : m_States->m_States) {
        if (!s || !s->m_Enabled || !s->m_Playable.IsValid()) continue;
        if (s->m_WrapMode == WrapMode::Loop) return kInfinity;
        float speed = s->speed();
        float left;
        if (speed > 0)
            left = (m_States->GetClipLength(s->m_Index) - s->GetTime()) / speed;
        else if (speed < 0)
            left = s->GetTime() / std::fabs(speed);
        else
            left = kInfinity;
        longest = std::max(longest, left);
    }
    return longest;
}

void SimpleAnimationPlayable::UpdateQueuedStates() {
    PruneQueue();
    float timeLeft = CalculateQueueTimes();
    while (!m_StateQueue.empty() && timeLeft <= m_StateQueue.front().fadeTime) {
        QueuedState head = m_StateQueue.front();
        m_StateQueue.pop_front();
        if (head.state.IsValid()) DoCrossfade(head.state.m_Index, head.fadeTime);
        PruneQueue();
        timeLeft = CalculateQueueTimes();
    }
}

void SimpleAnimationPlayable::UpdateStates(float deltaTime) {
    bool weightsChanged = false;
    float total = 0;
    for (auto& s : m_States->m_States) {
        if (!s) continue;
        if (s->m_Fading) {
            if (std::isinf(s->m_FadeSpeed))
                s->SetWeight(s->m_TargetWeight);
            else
                s->SetWeight(
                    vessa::Mathf::MoveTowards(s->m_Weight, s->m_TargetWeight, s->m_FadeSpeed * deltaTime));
            if (vessa::Mathf::Approximately(s->m_Weight, s->m_TargetWeight)) {
                s->ForceWeight(s->m_TargetWeight);
                if (s->m_Weight == 0) s->Stop();
            }
        }
        if (s->m_Enabled && s->m_WrapMode == WrapMode::Once) {
            float speed = s->speed();
            float time = s->GetTime();
            if ((speed >= 0 && time >= s->playableDuration()) || s->isDone() || (speed < 0 && time < 0)) {
                s->Stop();
                s->Disable();
            }
        }
        if (s->m_EnabledDirty) {
            if (s->m_Enabled)
                s->Play();
            else
                s->Pause();
            if (!m_KeepStoppedPlayablesConnected) s->m_Enabled ? Connect(*s) : Disconnect(*s);
        }
        total += s->m_Weight;
        if (s->m_WeightDirty) weightsChanged = true;
    }
    for (auto& s : m_States->m_States) {
        if (!s) continue;
        if (weightsChanged) m_Mixer.SetInputWeight(s->m_Index, total > 0 ? s->m_Weight / total : 0.0f);
        s->ResetDirtyFlags();
    }
}

void SimpleAnimationPlayable::UpdateDoneStatus() {
    if (m_States->AnyStatePlaying()) return;
    bool wasDone = m_ActualPlayable.IsDone();
    m_ActualPlayable.SetDone(true);
    if (!wasDone) onDone.Invoke();
}

void SimpleAnimationPlayable::CleanClonedStates() {
    bool removed = false;
    for (int i = m_States->Count() - 1; i >= 0; --i) {
        auto s = m_States->At(i);
        if (!s || !s->m_ReadyForCleanup) continue;
        m_Mixer.DisconnectInput(i);
        m_States->RemoveState(i);
        removed = true;
    }
    if (removed) PruneQueue();
}

// ---- helpers ----

void SimpleAnimationPlayable::Connect(StateInfo& s) {
    if (!m_Mixer.GetInput(s.m_Index).IsValid()) m_Mixer.ConnectInput(s.m_Index, s.m_Playable, 0, 0);
}

void SimpleAnimationPlayable::Disconnect(StateInfo& s) {
    m_Mixer.DisconnectInput(s.m_Index);
}

void SimpleAnimationPlayable::PruneQueue() {
    m_StateQueue.remove_if([](const QueuedState& q) { return !q.state.IsValid(); });
}

void SimpleAnimationPlayable::RemoveClones(int originalIndex) {
    for (auto it = m_StateQueue.begin(); it != m_StateQueue.end();) {
        int copy = it->state.m_Index;
        if (it->state.IsValid() && m_States->IsCloneOf(copy, originalIndex)) {
            it = m_StateQueue.erase(it);
            m_States->StopState(copy, true);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<SimpleAnimationPlayable::StateInfo> SimpleAnimationPlayable::DoAddClip(
    const std::string& name, AnimationClip* clip) {
    // A copy's clip may be gone (its bundle unloaded): the state then plays nothing.
    auto s = m_States->InsertState();
    s->Initialize(name, clip, clip ? clip->wrapMode() : WrapMode::Default);
    int index = s->m_Index;
    if (index == m_Mixer.GetInputCount()) m_Mixer.SetInputCount(index + 1);
    Playable player = vessa::AnimationClipPlayable::Create(m_ActualPlayable.GetGraph(), clip);
    player.SetApplyFootIK(false);
    player.SetApplyPlayableIK(false);
    if (clip && (!clip->isLooping() || s->m_WrapMode == WrapMode::Once)) player.SetDuration(clip->length());
    s->m_Playable = player;
    s->Pause();
    if (m_KeepStoppedPlayablesConnected) Connect(*s);
    UpdateDoneStatus();
    ++m_StatesVersion;
    return s;
}

std::shared_ptr<SimpleAnimationPlayable::StateInfo> SimpleAnimationPlayable::CloneState(int index) {
    auto original = m_States->At(index);
    auto copy = DoAddClip(original->m_StateName + "Queued Clone", original->m_Clip.Get());
    copy->SetAsCloneOf(HandleOf(index));
    return copy;
}

void SimpleAnimationPlayable::DoStop(int index) {
    auto s = m_States->At(index);
    if (!s) return;
    if (s->m_IsClone) {
        m_States->StopState(index, true);
    } else {
        m_States->StopState(index, false);
        RemoveClones(index);
    }
    PruneQueue();
}

void SimpleAnimationPlayable::DoPlay(int index, float time) {
    for (int i = 0; i < m_States->Count(); ++i)
        if (i != index) DoStop(i);
    auto s = m_States->At(index);
    if (!s) return;
    s->Enable();
    s->SetTime(time);
    s->ForceWeight(1);
}

void SimpleAnimationPlayable::SetupFade(StateInfo& s, float weight, float time) {
    float travel = std::fabs(s.m_Weight - weight);
    // A fade length of 0, a negative one or NaN from a script switches at the next weight step.
    float speed = time > 0 ? travel / time : kInfinity;
    // A repeated request must not slow down a faster fade to the same target.
    if (s.m_Fading && vessa::Mathf::Approximately(s.m_TargetWeight, weight) && speed < s.m_FadeSpeed) return;
    s.FadeTo(weight, speed);
}

void SimpleAnimationPlayable::DoCrossfade(int index, float time) {
    auto chosen = m_States->At(index);
    if (!chosen) return;
    chosen->Enable();
    for (auto& s : m_States->m_States) {
        if (!s || !s->m_Enabled) continue;
        SetupFade(*s, s->m_Index == index ? 1.0f : 0.0f, time);
    }
}

// ---- the script interface ----

Playable SimpleAnimationPlayable::GetInput(int index) const {
    return m_Mixer.GetInput(index);
}

SimpleAnimationPlayable::StatesEnumerator SimpleAnimationPlayable::GetStates() {
    return StatesEnumerator(weak_from_this(), m_StatesVersion);
}

std::optional<SimpleAnimationPlayable::StateHandle> SimpleAnimationPlayable::GetState(std::string_view name) {
    auto s = m_States->FindState(name);
    if (!s) return std::nullopt;
    return HandleOf(s->m_Index);
}

std::shared_ptr<SimpleAnimationPlayable::StateInfo> SimpleAnimationPlayable::GetStateInfo(
    std::string_view name) const {
    return m_States->FindState(name);
}

bool SimpleAnimationPlayable::AddClip(AnimationClip* clip, const std::string& name) {
    RequireClip(clip);
    if (m_States->FindState(name)) {
        vessa::Debug::LogError("Cannot add state with name " + name +
                               ", because a state with that name already exists");
        return false;
    }
    DoAddClip(name, clip);
    return true;
}

bool SimpleAnimationPlayable::RemoveClip(std::string_view name) {
    auto s = m_States->FindState(name);
    if (!s) {
        Missing("Cannot remove state with name ", name, ", because a state with that name doesn't exist");
        return false;
    }
    RemoveClones(s->m_Index);
    ++m_StatesVersion;
    m_States->RemoveState(s->m_Index);
    PruneQueue();
    return true;
}

bool SimpleAnimationPlayable::RemoveClip(AnimationClip* clip) {
    RequireClip(clip);
    ++m_StatesVersion;
    bool removed = m_States->RemoveClip(clip);
    PruneQueue();
    return removed;
}

bool SimpleAnimationPlayable::Play(std::string_view name, float realTime) {
    auto s = m_States->FindState(name);
    if (!s) {
        Missing("Cannot play state with name ", name, " because there is no state with that name");
        return false;
    }
    DoPlay(s->m_Index, realTime);
    return true;
}

bool SimpleAnimationPlayable::PlayNormalizeTime(std::string_view name, float normalizedTime) {
    auto s = m_States->FindState(name);
    if (!s) {
        Missing("Cannot play state with name ", name, " because there is no state with that name");
        return false;
    }
    DoPlay(s->m_Index, normalizedTime * s->playableDuration());
    return true;
}

bool SimpleAnimationPlayable::PlayQueued(std::string_view name, int queueMode) {
    auto s = m_States->FindState(name);
    if (!s) {
        Missing("Cannot queue Play to state with name ", name, " because there is no state with that name");
        return false;
    }
    auto copy = CloneState(s->m_Index);
    if (queueMode == kQueuePlayNow)
        DoPlay(copy->m_Index, 0);
    else
        m_StateQueue.push_back({HandleOf(copy->m_Index), 0.0f});
    return true;
}

bool SimpleAnimationPlayable::CrossfadeQueued(std::string_view name, float time, int queueMode) {
    auto s = m_States->FindState(name);
    if (!s) {
        Missing("Cannot queue crossfade to state with name ", name,
                " because there is no state with that name");
        return false;
    }
    auto copy = CloneState(s->m_Index);
    if (queueMode == kQueuePlayNow)
        DoCrossfade(copy->m_Index, time);
    else
        m_StateQueue.push_back({HandleOf(copy->m_Index), time});
    return true;
}

void SimpleAnimationPlayable::Rewind() {
    for (auto& s : m_States->m_States)
        if (s) s->SetTime(0);
}

bool SimpleAnimationPlayable::Rewind(std::string_view name) {
    auto s = m_States->FindState(name);
    if (!s) {
        Missing("Cannot Rewind state with name ", name, " because there is no state with that name");
        return false;
    }
    s->SetTime(0);
    return true;
}

bool SimpleAnimationPlayable::Stop(std::string_view name) {
    auto s = m_States->FindState(name);
    if (!s) {
        Missing("Cannot stop state with name ", name, " because there is no state with that name");
        return false;
    }
    DoStop(s->m_Index);
    UpdateDoneStatus();
    return true;
}

bool SimpleAnimationPlayable::StopAll() {
    for (int i = 0; i < m_States->Count(); ++i) DoStop(i);
    m_ActualPlayable.SetDone(true);
    return true;
}

bool SimpleAnimationPlayable::IsPlaying() const {
    return m_States->AnyStatePlaying();
}

bool SimpleAnimationPlayable::IsPlaying(std::string_view name) const {
    auto s = m_States->FindState(name);
    if (!s) return false;
    if (s->m_Enabled) return true;
    for (auto& c : m_States->m_States)
        if (c && c->m_Enabled && m_States->IsCloneOf(c->m_Index, s->m_Index)) return true;
    return false;
}

bool SimpleAnimationPlayable::IsPlayTimeEnd(std::string_view name) const {
    auto s = m_States->FindState(name);
    if (!s || !s->m_Enabled || !s->m_Clip) return true;
    if (s->m_Clip->isLooping()) return false;
    if (s->isDone()) return true;
    return s->playableDuration() <= s->GetTime();
}

bool SimpleAnimationPlayable::GetStateIsLoop(std::string_view name) const {
    auto s = m_States->FindState(name);
    return s && s->m_Clip && s->m_Clip->isLooping();
}

float SimpleAnimationPlayable::GetStateLength(std::string_view name) const {
    auto s = m_States->FindState(name);
    return s ? m_States->GetClipLength(s->m_Index) : 0.0f;
}

float SimpleAnimationPlayable::GetStatePlayingTime(std::string_view name) const {
    auto s = m_States->FindState(name);
    return s && s->m_Enabled ? s->GetTime() : -1.0f;
}

int SimpleAnimationPlayable::GetClipCount() const {
    int n = 0;
    for (auto& s : m_States->m_States)
        if (s) ++n;
    return n;
}

bool SimpleAnimationPlayable::Crossfade(std::string_view name, float time) {
    auto s = m_States->FindState(name);
    if (!s) {
        Missing("Cannot crossfade to state with name ", name, " because there is no state with that name");
        return false;
    }
    if (time == 0)
        DoPlay(s->m_Index, 0);
    else
        DoCrossfade(s->m_Index, time);
    return true;
}

bool SimpleAnimationPlayable::Blend(std::string_view name, float weight, float time) {
    auto s = m_States->FindState(name);
    if (!s) {
        Missing("Cannot blend state with name ", name, " because there is no state with that name");
        return false;
    }
    s->Enable();
    if (time == 0)
        s->ForceWeight(weight);
    else
        SetupFade(*s, weight, time);
    return true;
}

bool SimpleAnimationPlayable::ValidateIndex(int index) const {
    return index >= 0 && index < m_States->Count();
}

bool SimpleAnimationPlayable::ValidateInput(int index, const Playable& input) const {
    if (!ValidateIndex(index)) return false;
    auto s = m_States->At(index);
    return s && s->m_Playable.IsValid() && s->m_Playable == input;
}
