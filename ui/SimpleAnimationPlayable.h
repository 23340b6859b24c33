// SimpleAnimationPlayable: the state keeper of a model's animation graph, a script node whose one
// input is a mixer with one input per state slot. Each state holds a clip player, a weight, a fade
// and a cached time; the mixer's input weights are the states' weights divided by their sum. Each
// frame (PrepareFrame) it invalidates the cached times, starts the queue's head when the playing
// states are within its fade time of their end, advances the fades (a fade to 0 stops the state),
// stops wrap-once states at their end, pushes the normalised weights to the mixer, marks its node
// done when nothing plays (firing onDone when the mark is new) and removes finished queued copies.
// Queued copies are slots of their own, named like the state they copy + "Queued Clone".
// Decisions beyond the description it was built from:
//   - only the queue's head is ever started, so entries start in queue order;
//   - every path that empties a copy's slot drops the copy's queue entry, and the frame update
//     drops entries whose handle reads invalid, so a stale entry never reaches the fades;
//   - a fade of time 0 (infinite speed) puts the weight on its target at the next weight step, also
//     with a zero delta, so no weight becomes NaN; a negative or NaN fade time counts as 0;
//   - in a frame, a wrap-once state's end is checked before its enabled change is given to its
//     clip player, so the player of a state stopped at its end is paused in that same frame.
// Main thread only.
#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Playable.h"
#include "engine/anim/PlayableBehaviour.h"
#include "engine/assets/AnimationClip.h"
#include "lua/Event.h"

class SimpleAnimationPlayable : public vessa::PlayableBehaviour,
                                public std::enable_shared_from_this<SimpleAnimationPlayable> {
public:
    class StateManagement;

    // The scripts' view of one slot. Valid while its index is in range and the slot holds a state
    // whose clip player is the one the handle was made for; every property of an invalid handle
    // fails with "This StateHandle is not valid".
    class StateHandle {
    public:
        StateHandle() = default;
        StateHandle(std::weak_ptr<SimpleAnimationPlayable> parent, int index, vessa::Playable target)
            : m_Parent(std::move(parent)), m_Index(index), m_Target(target) {}

        bool IsValid() const;
        bool enabled() const;
        void set_enabled(bool on) const;
        bool isValid() const { return IsValid(); }
        float time() const;
        void set_time(float t) const;
        float normalizedTime() const;
        void set_normalizedTime(float n) const;
        float speed() const;
        void set_speed(float s) const;
        std::string name() const;
        void set_name(std::string n) const;
        float weight() const;
        void set_weight(float w) const;
        float length() const;
        vessa::AnimationClip* clip() const;
        int wrapMode() const;
        int index() const { return m_Index; }
        bool operator==(const StateHandle& o) const {
            return m_Parent.lock() == o.m_Parent.lock() && m_Index == o.m_Index && m_Target == o.m_Target;
        }

        std::weak_ptr<SimpleAnimationPlayable> m_Parent;
        int m_Index = -1;
        vessa::Playable m_Target;

    private:
        StateManagement& Checked() const;
    };

    // One state slot.
    class StateInfo {
    public:
        void Initialize(std::string name, vessa::AnimationClip* clip, vessa::WrapMode wrapMode);
        // The clip player's time, read once per frame and cached.
        float GetTime();
        // Stores t, sets the clip player's time to t and its done mark to (duration <= t).
        void SetTime(float t);
        void Enable();
        void Disable();
        void Pause();
        void Play();
        void Stop();
        void ForceWeight(float weight);
        void SetWeight(float weight);
        void FadeTo(float weight, float speed);
        // Destroys the clip player and what feeds it, when valid.
        void DestroyPlayable();
        void SetAsCloneOf(const StateHandle& handle);
        void ResetDirtyFlags();
        void InvalidateTime() { m_TimeIsUpToDate = false; }

        bool enabled() const { return m_Enabled; }
        int index() const { return m_Index; }
        const std::string& stateName() const { return m_StateName; }
        bool fading() const { return m_Fading; }
        float time() { return GetTime(); }
        float targetWeight() const { return m_TargetWeight; }
        float weight() const { return m_Weight; }
        float fadeSpeed() const { return m_FadeSpeed; }
        float speed() const { return static_cast<float>(m_Playable.GetSpeed()); }
        void set_speed(float speed) { m_Playable.SetSpeed(speed); }
        float playableDuration() const { return static_cast<float>(m_Playable.GetDuration()); }
        vessa::AnimationClip* clip() const { return m_Clip.Get(); }
        const vessa::Playable& playable() const { return m_Playable; }
        vessa::WrapMode wrapMode() const { return m_WrapMode; }
        bool isClone() const { return m_IsClone; }
        bool isReadyForCleanup() const { return m_ReadyForCleanup; }
        const StateHandle& parentState() const { return m_ParentState; }
        bool enabledDirty() const { return m_EnabledDirty; }
        bool weightDirty() const { return m_WeightDirty; }
        bool isDone() const { return m_Playable.IsDone(); }

        bool m_Enabled = false;
        int m_Index = -1;
        std::string m_StateName;
        bool m_Fading = false;
        float m_Time = 0;
        float m_TargetWeight = 0;
        float m_Weight = 0;
        float m_FadeSpeed = 0;
        vessa::Ref<vessa::AnimationClip> m_Clip;
        vessa::Playable m_Playable;
        vessa::WrapMode m_WrapMode = vessa::WrapMode::Default;
        bool m_IsClone = false;
        bool m_ReadyForCleanup = false;
        StateHandle m_ParentState;
        bool m_WeightDirty = false;
        bool m_EnabledDirty = false;
        bool m_TimeIsUpToDate = false;
    };

    // The slots: removed ones are null and reused first.
    class StateManagement {
    public:
        std::shared_ptr<StateInfo> InsertState();
        void RemoveState(int index);
        void StopState(int index, bool cleanup);
        std::shared_ptr<StateInfo> FindState(std::string_view name) const;
        bool AnyStatePlaying() const;
        bool RemoveClip(vessa::AnimationClip* clip);
        void EnableState(int index);
        void DisableState(int index);
        void SetInputWeight(int index, float weight);
        float GetInputWeight(int index) const;
        void SetStateTime(int index, float time);
        float GetStateTime(int index) const;
        float GetStateSpeed(int index) const;
        void SetStateSpeed(int index, float speed);
        float GetClipLength(int index) const;
        float GetStateLength(int index) const;
        float GetStatePlayableDuration(int index) const;
        vessa::AnimationClip* GetStateClip(int index) const;
        int GetStateWrapMode(int index) const;
        std::string GetStateName(int index) const;
        void SetStateName(int index, std::string name);
        bool IsCloneOf(int potentialCloneIndex, int originalIndex) const;
        int Count() const { return m_Count; }
        // The slot (null when empty or out of range).
        std::shared_ptr<StateInfo> At(int index) const;

        std::vector<std::shared_ptr<StateInfo>> m_States;
        int m_Count = 0;
    };

    struct QueuedState {
        StateHandle state;
        float fadeTime = 0;
    };

    // Walks the non-empty slots in order; any AddClip or RemoveClip since it began invalidates it.
    class StatesEnumerator {
    public:
        StatesEnumerator(std::weak_ptr<SimpleAnimationPlayable> parent, int version)
            : parent_(std::move(parent)), version_(version) {}
        bool MoveNext();
        StateHandle Current() const;
        void Reset();

    private:
        std::shared_ptr<SimpleAnimationPlayable> Checked() const;
        std::weak_ptr<SimpleAnimationPlayable> parent_;
        int version_;
        int index_ = -1;
    };

    SimpleAnimationPlayable() = default;

    bool keepStoppedPlayablesConnected() const { return m_KeepStoppedPlayablesConnected; }
    void set_keepStoppedPlayablesConnected(bool keep) { m_KeepStoppedPlayablesConnected = keep; }
    const std::shared_ptr<StateManagement>& states() const { return m_States; }
    const vessa::Playable& playable() const { return m_ActualPlayable; }
    const vessa::Playable& mixer() const { return m_Mixer; }
    int statesVersion() const { return m_StatesVersion; }
    const std::list<QueuedState>& queue() const { return m_StateQueue; }

    // The mixer input of a slot; the null node outside the mixer's inputs.
    vessa::Playable GetInput(int index) const;
    StatesEnumerator GetStates();
    std::optional<StateHandle> GetState(std::string_view name);
    std::shared_ptr<StateInfo> GetStateInfo(std::string_view name) const;
    bool AddClip(vessa::AnimationClip* clip, const std::string& name);
    bool RemoveClip(std::string_view name);
    bool RemoveClip(vessa::AnimationClip* clip);
    bool Play(std::string_view name, float realTime = 0);
    bool PlayNormalizeTime(std::string_view name, float normalizedTime = 0);
    bool PlayQueued(std::string_view name, int queueMode);
    void Rewind();
    bool Rewind(std::string_view name);
    bool Stop(std::string_view name);
    bool StopAll();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    bool IsPlayTimeEnd(std::string_view name) const;
    bool GetStateIsLoop(std::string_view name) const;
    float GetStateLength(std::string_view name) const;
    float GetStatePlayingTime(std::string_view name) const;
    int GetClipCount() const;
    bool Crossfade(std::string_view name, float time);
    bool CrossfadeQueued(std::string_view name, float time, int queueMode);
    bool Blend(std::string_view name, float weight, float time);
    bool ValidateIndex(int index) const;
    bool ValidateInput(int index, const vessa::Playable& input) const;

    // Called when the node is marked done and was not before.
    lua::Event<> onDone;

    static constexpr int kQueueCompleteOthers = 0;
    static constexpr int kQueuePlayNow = 2;

    // The graph's callbacks.
    void OnPlayableCreate(const vessa::Playable& playable) override;
    void PrepareFrame(const vessa::Playable& playable, const vessa::FrameData& info) override;
    void OnGraphStop(const vessa::Playable& playable) override;

private:
    StateHandle HandleOf(int index);
    std::shared_ptr<StateInfo> DoAddClip(const std::string& name, vessa::AnimationClip* clip);
    std::shared_ptr<StateInfo> CloneState(int index);
    void DoPlay(int index, float time);
    void DoStop(int index);
    void DoCrossfade(int index, float time);
    void SetupFade(StateInfo& state, float weight, float time);
    void RemoveClones(int originalIndex);
    void PruneQueue();
    float CalculateQueueTimes();
    void UpdateQueuedStates();
    void UpdateStates(float deltaTime);
    void UpdateDoneStatus();
    void CleanClonedStates();
    void Connect(StateInfo& state);
    void Disconnect(StateInfo& state);

    std::list<QueuedState> m_StateQueue;
    std::shared_ptr<StateManagement> m_States = std::make_shared<StateManagement>();
    bool m_KeepStoppedPlayablesConnected = true;
    vessa::Playable m_ActualPlayable;
    vessa::Playable m_Mixer;
    int m_StatesVersion = 0;
};
