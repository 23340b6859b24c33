// SimpleAnimation: the clip player of a model. It gives each clip a named state and lets scripts
// play, cross-fade, blend, queue, stop and rewind states by name. It owns an animation graph driven
// by scaled game time, whose state keeper (SimpleAnimationPlayable) holds the states and whose
// output poses the Animator on the same object (added when missing). Initialisation runs once: at
// creation, at enabling, or on first use. Play-type calls enable the animator and restart the graph
// when the keeper's done notice stopped it.
// Decisions beyond the description it was built from:
//   - Play() always gives false (the scripts rely on it): it plays the default clip's state, the
//     state named like that clip, or else the first state that holds it;
//   - disabling the component clears the playing mark along with stopping the graph, so a
//     play-type call on the disabled component restarts the graph;
//   - a play-type call also plays the graph again when the keeper is marked done without a notice
//     (after Stop()), so onDone comes once for every play;
//   - m_Speed from a template is applied to the keeper's node at initialisation as well.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "ui/SimpleAnimationPlayable.h"

class SimpleAnimation : public vessa::Behaviour {
    VESSA_OBJECT(SimpleAnimation, vessa::Behaviour)
public:
    static constexpr const char* kDefaultStateName = "Default";

    struct EditorState {
        vessa::Ref<vessa::AnimationClip> clip;
        std::string name;
        bool defaultState = false;
    };
    class State;      // SimpleAnimationState.h
    class StateImpl;  // SimpleAnimationState.h

    SimpleAnimation() = default;
    SimpleAnimation(const SimpleAnimation& o);

    // ---- the script interface ----
    bool Play();
    bool Play(std::string_view name, float realTime = 0);
    bool PlayNormalizeTime(std::string_view name, float normalizedTime = 0);
    void CrossFade(std::string_view name, float fadeLength);
    void CrossFadeQueued(std::string_view name, float fadeLength, int queueMode);
    void PlayQueued(std::string_view name, int queueMode);
    void Blend(std::string_view name, float targetWeight, float fadeLength);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    void Sample();
    void AddClip(vessa::AnimationClip* clip, const std::string& name);
    void AddState(const std::string& name, vessa::AnimationClip* clip);
    void RemoveState(std::string_view name);
    void RemoveClip(vessa::AnimationClip* clip);
    bool IsPlaying(std::string_view name);
    bool isPlaying();
    bool IsPlayTimeEnd(std::string_view name);
    bool GetStateIsLoop(std::string_view name);
    float GetStateLength(std::string_view name);
    float GetStatePlayingTime(std::string_view name);
    std::shared_ptr<SimpleAnimationPlayable::StateInfo> GetStateInfo(std::string_view name);
    int GetClipCount();
    std::shared_ptr<State> GetState(std::string_view name);
    std::vector<std::shared_ptr<State>> GetStates();
    std::vector<std::shared_ptr<State>> GetStatesArray() { return GetStates(); }
    std::vector<std::string> GetStatesNamesArray();
    void SetDefaultAnimation(std::string_view name);
    void Initialize();
    void AddClipsInEditor(const std::vector<vessa::AnimationClip*>& clips);
    // Every configured state's clip that exists, appended.
    void GetAnimationClips(std::vector<vessa::AnimationClip*>& out) const;

    vessa::Animator* animator();
    vessa::AnimatorUpdateMode animateUpdateMode();
    void set_animateUpdateMode(vessa::AnimatorUpdateMode mode);
    int intAnimateUpdateMode() { return static_cast<int>(animateUpdateMode()); }
    void set_intAnimateUpdateMode(int mode) {
        set_animateUpdateMode(static_cast<vessa::AnimatorUpdateMode>(mode));
    }
    vessa::AnimatorCullingMode cullingMode();
    void set_cullingMode(vessa::AnimatorCullingMode mode);
    int intCullingMode() { return static_cast<int>(cullingMode()); }
    void set_intCullingMode(int mode) { set_cullingMode(static_cast<vessa::AnimatorCullingMode>(mode)); }
    bool playAutomatically() const { return m_PlayAutomatically; }
    void set_playAutomatically(bool on) { m_PlayAutomatically = on; }
    float speed() const { return m_Speed; }
    void set_speed(float speed);
    vessa::AnimationClip* clip() const { return m_Clip.Get(); }
    void set_clip(vessa::AnimationClip* clip);
    vessa::WrapMode wrapMode() const { return m_WrapMode; }
    void set_wrapMode(vessa::WrapMode mode) { m_WrapMode = mode; }
    int intWrapMode() const { return static_cast<int>(m_WrapMode); }
    void set_intWrapMode(int mode) { m_WrapMode = static_cast<vessa::WrapMode>(mode); }
    const std::string& ClipABName() const { return m_clipABName; }
    void set_ClipABName(std::string name) { m_clipABName = std::move(name); }
    const std::string& defaultAnimationName() const { return m_defaultAnimName; }
    void set_defaultAnimationName(std::string name) { m_defaultAnimName = std::move(name); }
    vessa::AnimationClip* defaultAnimationClip() const { return m_defaultAnimationClip.Get(); }
    void set_defaultAnimationClip(vessa::AnimationClip* clip) { m_defaultAnimationClip = clip; }

    // The configured states (none until set or initialised).
    const std::optional<std::vector<EditorState>>& states() const { return m_States; }
    void set_states(std::vector<EditorState> states) { m_States = std::move(states); }
    const std::shared_ptr<SimpleAnimationPlayable>& playable() const { return m_Playable; }
    const vessa::PlayableGraph& graph() const { return m_Graph; }
    bool initialized() const { return m_Initialized; }
    bool graphRunning() const { return m_IsPlaying; }

    // Starts the graph when the done notice stopped it or the keeper is marked done (the state
    // views call it).
    void EnsureGraphRunning();

    // Registers the type and its template fields.
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartPlaying();  // play-type calls: initialise, enable the animator, run the graph
    void OnPlayableDone();
    void RebuildStates();
    static void CheckClip(const vessa::AnimationClip* clip);

    vessa::PlayableGraph m_Graph;
    vessa::Ref<vessa::Animator> m_Animator;
    bool m_Initialized = false;
    bool m_IsPlaying = false;
    std::shared_ptr<SimpleAnimationPlayable> m_Playable;
    bool m_PlayAutomatically = true;
    vessa::AnimatorUpdateMode m_AnimateUpdateMode = vessa::AnimatorUpdateMode::Normal;
    vessa::AnimatorCullingMode m_CullingMode = vessa::AnimatorCullingMode::CullUpdateTransforms;
    vessa::WrapMode m_WrapMode = vessa::WrapMode::Default;
    vessa::Ref<vessa::AnimationClip> m_Clip;
    std::optional<std::vector<EditorState>> m_States;
    float m_Speed = 1;
    std::string m_clipABName;
    std::string m_defaultAnimName;
    vessa::Ref<vessa::AnimationClip> m_defaultAnimationClip;
};
