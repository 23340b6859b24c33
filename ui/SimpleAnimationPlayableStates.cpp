// The slots of SimpleAnimationPlayable: StateInfo, StateManagement, StateHandle and the states
// enumerator.
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ui/CustomPlayableExtensions.h"
#include "ui/SimpleAnimationPlayable.h"

using vessa::AnimationClip;
using vessa::Playable;

// ---- StateInfo ----

void SimpleAnimationPlayable::StateInfo::Initialize(std::string name, AnimationClip* clip,
                                                    vessa::WrapMode wrapMode) {
    m_StateName = std::move(name);
    m_Clip = clip;
    m_WrapMode = wrapMode;
}

float SimpleAnimationPlayable::StateInfo::GetTime() {
    if (m_TimeIsUpToDate) return m_Time;
    m_Time = static_cast<float>(m_Playable.GetTime());
    m_TimeIsUpToDate = true;
    return m_Time;
}

void SimpleAnimationPlayable::StateInfo::SetTime(float t) {
    m_Time = t;
    CustomPlayableExtensions::ResetTime(m_Playable, t);
    m_Playable.SetDone(m_Playable.GetDuration() <= t);
    m_TimeIsUpToDate = true;
}

void SimpleAnimationPlayable::StateInfo::Enable() {
    if (m_Enabled) return;
    m_EnabledDirty = true;
    m_Enabled = true;
}

void SimpleAnimationPlayable::StateInfo::Disable() {
    if (!m_Enabled) return;
    m_EnabledDirty = true;
    m_Enabled = false;
}

void SimpleAnimationPlayable::StateInfo::Pause() {
    m_Playable.Pause();
}

void SimpleAnimationPlayable::StateInfo::Play() {
    m_Playable.Play();
}

void SimpleAnimationPlayable::StateInfo::Stop() {
    m_FadeSpeed = 0;
    ForceWeight(0);
    Disable();
    SetTime(0);
    m_Playable.SetDone(false);
    if (m_IsClone) m_ReadyForCleanup = true;
}

void SimpleAnimationPlayable::StateInfo::ForceWeight(float weight) {
    m_TargetWeight = weight;
    m_Fading = false;
    m_FadeSpeed = 0;
    SetWeight(weight);
}

void SimpleAnimationPlayable::StateInfo::SetWeight(float weight) {
    m_Weight = weight;
    m_WeightDirty = true;
}

void SimpleAnimationPlayable::StateInfo::FadeTo(float weight, float speed) {
    m_Fading = speed != 0;
    m_FadeSpeed = speed;
    m_TargetWeight = weight;
}

void SimpleAnimationPlayable::StateInfo::DestroyPlayable() {
    if (m_Playable.IsValid()) m_Playable.GetGraph().DestroySubgraph(m_Playable);
}

void SimpleAnimationPlayable::StateInfo::SetAsCloneOf(const StateHandle& handle) {
    m_ParentState = handle;
    m_IsClone = true;
}

void SimpleAnimationPlayable::StateInfo::ResetDirtyFlags() {
    m_EnabledDirty = false;
    m_WeightDirty = false;
}

// ---- StateManagement ----

using States = SimpleAnimationPlayable::StateManagement;

std::shared_ptr<SimpleAnimationPlayable::StateInfo> States::At(int index) const {
    if (index < 0 || index >= static_cast<int>(m_States.size())) return nullptr;
    return m_States[index];
}

std::shared_ptr<SimpleAnimationPlayable::StateInfo> States::InsertState() {
    auto state = std::make_shared<StateInfo>();
    for (size_t i = 0; i < m_States.size(); ++i) {
        if (!m_States[i]) {
            state->m_Index = static_cast<int>(i);
            m_States[i] = state;
            return state;
        }
    }
    state->m_Index = static_cast<int>(m_States.size());
    m_States.push_back(state);
    m_Count = static_cast<int>(m_States.size());
    return state;
}

void States::RemoveState(int index) {
    auto state = At(index);
    if (!state) return;
    m_States[index] = nullptr;
    state->DestroyPlayable();
}

void States::StopState(int index, bool cleanup) {
    if (cleanup) {
        RemoveState(index);
    } else if (auto state = At(index)) {
        state->Stop();
    }
}

std::shared_ptr<SimpleAnimationPlayable::StateInfo> States::FindState(std::string_view name) const {
    for (auto& s : m_States)
        if (s && s->m_StateName == name) return s;
    return nullptr;
}

bool States::AnyStatePlaying() const {
    for (auto& s : m_States)
        if (s && s->m_Enabled) return true;
    return false;
}

bool States::RemoveClip(AnimationClip* clip) {
    bool removed = false;
    for (size_t i = 0; i < m_States.size(); ++i) {
        if (m_States[i] && m_States[i]->m_Clip.Get() == clip) {
            RemoveState(static_cast<int>(i));
            removed = true;
        }
    }
    return removed;
}

void States::EnableState(int index) {
    if (auto s = At(index)) s->Enable();
}

void States::DisableState(int index) {
    if (auto s = At(index)) s->Disable();
}

void States::SetInputWeight(int index, float weight) {
    if (auto s = At(index)) s->SetWeight(weight);
}

float States::GetInputWeight(int index) const {
    auto s = At(index);
    return s ? s->m_Weight : 0.0f;
}

void States::SetStateTime(int index, float time) {
    if (auto s = At(index)) s->SetTime(time);
}

float States::GetStateTime(int index) const {
    auto s = At(index);
    return s ? s->GetTime() : 0.0f;
}

float States::GetStateSpeed(int index) const {
    auto s = At(index);
    return s ? s->speed() : 0.0f;
}

void States::SetStateSpeed(int index, float speed) {
    if (auto s = At(index)) s->set_speed(speed);
}

float States::GetClipLength(int index) const {
    auto s = At(index);
    return s && s->m_Clip ? s->m_Clip->length() : 0.0f;
}

float States::GetStateLength(int index) const {
    auto s = At(index);
    if (!s || !s->m_Clip) return 0;
    float speed = s->speed();
    if (speed == 0) return std::numeric_limits<float>::infinity();
    return s->m_Clip->length() / speed;
}

float States::GetStatePlayableDuration(int index) const {
    auto s = At(index);
    return s ? s->playableDuration() : 0.0f;
}

AnimationClip* States::GetStateClip(int index) const {
    auto s = At(index);
    return s ? s->m_Clip.Get() : nullptr;
}

int States::GetStateWrapMode(int index) const {
    auto s = At(index);
    return s ? static_cast<int>(s->m_WrapMode) : 0;
}

std::string States::GetStateName(int index) const {
    auto s = At(index);
    return s ? s->m_StateName : std::string();
}

void States::SetStateName(int index, std::string name) {
    if (auto s = At(index)) s->m_StateName = std::move(name);
}

bool States::IsCloneOf(int potentialCloneIndex, int originalIndex) const {
    auto clone = At(potentialCloneIndex);
    return clone && clone->m_IsClone && clone->m_ParentState.m_Index == originalIndex;
}

// ---- StateHandle ----

using Handle = SimpleAnimationPlayable::StateHandle;

bool Handle::IsValid() const {
    auto parent = m_Parent.lock();
    if (!parent) return false;
    const StateManagement& states = *parent->states();
    auto s = states.At(m_Index);
    return s && s->m_Playable.IsValid() && s->m_Playable == m_Target;
}

SimpleAnimationPlayable::StateManagement& Handle::Checked() const {
    if (!IsValid()) throw std::runtime_error("This StateHandle is not valid");
    return *m_Parent.lock()->states();
}

bool Handle::enabled() const {
    return Checked().At(m_Index)->m_Enabled;
}

void Handle::set_enabled(bool on) const {
    StateManagement& s = Checked();
    on ? s.EnableState(m_Index) : s.DisableState(m_Index);
}

float Handle::time() const {
    return Checked().GetStateTime(m_Index);
}

void Handle::set_time(float t) const {
    Checked().SetStateTime(m_Index, t);
}

float Handle::normalizedTime() const {
    StateManagement& s = Checked();
    float length = s.GetClipLength(m_Index);
    if (length == 0) length = 1;
    return s.GetStateTime(m_Index) / length;
}

void Handle::set_normalizedTime(float n) const {
    StateManagement& s = Checked();
    s.SetStateTime(m_Index, n * s.GetClipLength(m_Index));
}

float Handle::speed() const {
    return Checked().GetStateSpeed(m_Index);
}

void Handle::set_speed(float v) const {
    Checked().SetStateSpeed(m_Index, v);
}

std::string Handle::name() const {
    return Checked().GetStateName(m_Index);
}

void Handle::set_name(std::string n) const {
    Checked().SetStateName(m_Index, std::move(n));
}

float Handle::weight() const {
    return Checked().GetInputWeight(m_Index);
}

void Handle::set_weight(float w) const {
    StateManagement& s = Checked();
    if (w < 0) throw std::invalid_argument("Weights cannot be negative");
    s.SetInputWeight(m_Index, w);
}

float Handle::length() const {
    return Checked().GetStateLength(m_Index);
}

AnimationClip* Handle::clip() const {
    return Checked().GetStateClip(m_Index);
}

int Handle::wrapMode() const {
    return Checked().GetStateWrapMode(m_Index);
}

// ---- StatesEnumerator ----

using Enumerator = SimpleAnimationPlayable::StatesEnumerator;

std::shared_ptr<SimpleAnimationPlayable> Enumerator::Checked() const {
    auto parent = parent_.lock();
    if (!parent || parent->statesVersion() != version_)
        throw std::runtime_error("The collection has been modified, this Enumerator is invalid");
    return parent;
}

bool Enumerator::MoveNext() {
    auto parent = Checked();
    const StateManagement& states = *parent->states();
    while (++index_ < states.Count())
        if (states.At(index_)) return true;
    return false;
}

SimpleAnimationPlayable::StateHandle Enumerator::Current() const {
    auto parent = Checked();
    auto s = parent->states()->At(index_);
    if (!s) throw std::runtime_error("Enumerator is invalid");
    return StateHandle(parent, index_, s->m_Playable);
}

void Enumerator::Reset() {
    Checked();
    index_ = -1;
}
