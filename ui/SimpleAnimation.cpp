#include "ui/SimpleAnimation.h"

#include <stdexcept>

#include "engine/anim/AnimationPlayableOutput.h"
#include "engine/anim/ScriptPlayable.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Debug.h"
#include "engine/serialize/FieldRegistry.h"
#include "ui/SimpleAnimationState.h"

using vessa::AnimationClip;

SimpleAnimation::SimpleAnimation(const SimpleAnimation& o)
    : Behaviour(o),
      m_PlayAutomatically(o.m_PlayAutomatically),
      m_AnimateUpdateMode(o.m_AnimateUpdateMode),
      m_CullingMode(o.m_CullingMode),
      m_WrapMode(o.m_WrapMode),
      m_Clip(o.m_Clip),
      m_States(o.m_States),
      m_Speed(o.m_Speed),
      m_clipABName(o.m_clipABName),
      m_defaultAnimName(o.m_defaultAnimName),
      m_defaultAnimationClip(o.m_defaultAnimationClip) {}

void SimpleAnimation::RegisterType() {
    using vessa::FieldRegistry;
    vessa::TypeRegistry::Register<SimpleAnimation>();
    FieldRegistry::Register<SimpleAnimation>("m_PlayAutomatically", &SimpleAnimation::m_PlayAutomatically);
    FieldRegistry::Register<SimpleAnimation>("m_AnimateUpdateMode", &SimpleAnimation::m_AnimateUpdateMode);
    FieldRegistry::Register<SimpleAnimation>("m_CullingMode", &SimpleAnimation::m_CullingMode);
    FieldRegistry::Register<SimpleAnimation>("m_WrapMode", &SimpleAnimation::m_WrapMode);
    FieldRegistry::Register<SimpleAnimation>("m_Speed", &SimpleAnimation::m_Speed);
    FieldRegistry::Register<SimpleAnimation>("m_clipABName", &SimpleAnimation::m_clipABName);
    FieldRegistry::Register<SimpleAnimation>("m_defaultAnimName", &SimpleAnimation::m_defaultAnimName);
}

void SimpleAnimation::CheckClip(const AnimationClip* clip) {
    if (!clip)
        throw std::invalid_argument("ArgumentNullException: Value cannot be null.\nParameter name: clip");
    if (clip->legacy())
        throw std::invalid_argument("Legacy clip " + clip->name() +
                                    " cannot be used in this component. Set .legacy property to false before "
                                    "using this clip");
}

// ---- lifecycle ----

void SimpleAnimation::Awake() {
    Initialize();
}

void SimpleAnimation::OnEnable() {
    Initialize();
    m_Graph.Play();
    m_IsPlaying = true;
    if (m_PlayAutomatically) {
        Stop();
        Play();
    }
}

void SimpleAnimation::OnDisable() {
    if (!m_Initialized) return;
    Stop();
    m_Graph.Stop();
    m_IsPlaying = false;
}

void SimpleAnimation::OnDestroy() {
    if (m_Graph.IsValid()) m_Graph.Destroy();
}

void SimpleAnimation::Initialize() {
    if (m_Initialized) return;
    vessa::Animator* anim = animator();
    if (anim) {
        anim->set_updateMode(m_AnimateUpdateMode);
        anim->set_cullingMode(m_CullingMode);
    }
    m_Graph = vessa::PlayableGraph::Create(gameObject() ? gameObject()->name() + ".SimpleAnimation" : "");
    m_Graph.SetTimeUpdateMode(vessa::DirectorUpdateMode::GameTime);
    m_Playable = std::make_shared<SimpleAnimationPlayable>();
    vessa::ScriptPlayable::Create(m_Graph, m_Playable, 1);
    m_Playable->playable().SetSpeed(m_Speed);
    vessa::Ref<SimpleAnimation> self(this);
    m_Playable->onDone.Add([self] {
        if (SimpleAnimation* s = self.Get()) s->OnPlayableDone();
    });
    if (!m_States) m_States = std::vector<EditorState>{{nullptr, kDefaultStateName, true}};
    for (const EditorState& s : *m_States)
        if (s.clip) m_Playable->AddClip(s.clip.Get(), s.name);
    if (m_Clip && !m_Playable->GetState(kDefaultStateName))
        m_Playable->AddClip(m_Clip.Get(), kDefaultStateName);
    auto output = vessa::AnimationPlayableOutput::Create(m_Graph, "Animation", anim);
    output.SetSourcePlayable(m_Playable->playable());
    m_Graph.Play();
    m_IsPlaying = true;
    m_Initialized = true;  // before Play(), which initialises on first use
    Play();
    EnsureGraphRunning();
}

void SimpleAnimation::OnPlayableDone() {
    m_Graph.Stop();
    m_IsPlaying = false;
}

void SimpleAnimation::EnsureGraphRunning() {
    Initialize();
    // Playing the graph again clears the keeper's done mark (StopAll sets it without a notice), so
    // the notice comes once for every play.
    if (m_IsPlaying && !m_Playable->playable().IsDone()) return;
    m_Graph.Play();
    m_IsPlaying = true;
}

void SimpleAnimation::StartPlaying() {
    Initialize();
    if (vessa::Animator* anim = animator()) anim->set_enabled(true);
    EnsureGraphRunning();
}

void SimpleAnimation::RebuildStates() {
    std::vector<EditorState> rebuilt;
    for (auto& s : m_Playable->states()->m_States)
        if (s) rebuilt.push_back({s->m_Clip, s->m_StateName, s->m_StateName == kDefaultStateName});
    m_States = std::move(rebuilt);
}

// ---- playing ----

bool SimpleAnimation::Play() {
    if (!m_PlayAutomatically) return false;
    Initialize();
    if (AnimationClip* def = m_defaultAnimationClip.Get()) {
        std::string name = def->name();
        if (!m_Playable->GetState(name)) {
            for (auto& s : m_Playable->states()->m_States) {
                if (s && s->m_Clip.Get() == def) {
                    name = s->m_StateName;
                    break;
                }
            }
        }
        Play(name);
    } else if (m_Clip) {
        Play(kDefaultStateName);
    }
    return false;
}

bool SimpleAnimation::Play(std::string_view name, float realTime) {
    StartPlaying();
    return m_Playable->Play(name, realTime);
}

bool SimpleAnimation::PlayNormalizeTime(std::string_view name, float normalizedTime) {
    StartPlaying();
    return m_Playable->PlayNormalizeTime(name, normalizedTime);
}

void SimpleAnimation::CrossFade(std::string_view name, float fadeLength) {
    StartPlaying();
    m_Playable->Crossfade(name, fadeLength);
}

void SimpleAnimation::CrossFadeQueued(std::string_view name, float fadeLength, int queueMode) {
    StartPlaying();
    m_Playable->CrossfadeQueued(name, fadeLength, queueMode);
}

void SimpleAnimation::PlayQueued(std::string_view name, int queueMode) {
    StartPlaying();
    m_Playable->PlayQueued(name, queueMode);
}

void SimpleAnimation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    StartPlaying();
    m_Playable->Blend(name, targetWeight, fadeLength);
}

void SimpleAnimation::Stop() {
    Initialize();
    m_Playable->StopAll();
}

void SimpleAnimation::Stop(std::string_view name) {
    Initialize();
    m_Playable->Stop(name);
}

void SimpleAnimation::Rewind() {
    EnsureGraphRunning();
    m_Playable->Rewind();
}

void SimpleAnimation::Rewind(std::string_view name) {
    EnsureGraphRunning();
    m_Playable->Rewind(name);
}

void SimpleAnimation::Sample() {
    Initialize();
    m_Graph.Evaluate();
}

// ---- states ----

void SimpleAnimation::AddClip(AnimationClip* clip, const std::string& name) {
    AddState(name, clip);
}

void SimpleAnimation::AddState(const std::string& name, AnimationClip* clip) {
    CheckClip(clip);
    EnsureGraphRunning();
    if (!m_Playable->AddClip(clip, name)) {
        vessa::Debug::LogError("SimpleAnimation AddState failed, " +
                               (gameObject() ? gameObject()->name() : "") + ", " + name);
        return;
    }
    RebuildStates();
}

void SimpleAnimation::RemoveState(std::string_view name) {
    Initialize();
    if (m_Playable->RemoveClip(name)) RebuildStates();
}

void SimpleAnimation::RemoveClip(AnimationClip* clip) {
    if (!clip)
        throw std::invalid_argument("ArgumentNullException: Value cannot be null.\nParameter name: clip");
    Initialize();
    if (m_Playable->RemoveClip(clip)) RebuildStates();
}

void SimpleAnimation::AddClipsInEditor(const std::vector<AnimationClip*>& clips) {
    std::vector<EditorState> states;
    for (AnimationClip* c : clips)
        if (c) states.push_back({c, c->name(), false});
    m_States = std::move(states);
}

void SimpleAnimation::GetAnimationClips(std::vector<AnimationClip*>& out) const {
    if (!m_States) return;
    for (const EditorState& s : *m_States)
        if (s.clip) out.push_back(s.clip.Get());
}

void SimpleAnimation::SetDefaultAnimation(std::string_view name) {
    Initialize();
    auto state = name.empty() ? nullptr : m_Playable->GetStateInfo(name);
    if (state && state->m_Clip) {
        m_defaultAnimationClip = state->m_Clip;
        m_PlayAutomatically = true;
    } else {
        m_defaultAnimationClip = nullptr;
        m_PlayAutomatically = false;
    }
}

// ---- queries ----

bool SimpleAnimation::IsPlaying(std::string_view name) {
    Initialize();
    return m_Playable->IsPlaying(name);
}

bool SimpleAnimation::isPlaying() {
    Initialize();
    return m_Playable->IsPlaying();
}

bool SimpleAnimation::IsPlayTimeEnd(std::string_view name) {
    Initialize();
    return m_Playable->IsPlayTimeEnd(name);
}

bool SimpleAnimation::GetStateIsLoop(std::string_view name) {
    Initialize();
    return m_Playable->GetStateIsLoop(name);
}

float SimpleAnimation::GetStateLength(std::string_view name) {
    Initialize();
    return m_Playable->GetStateLength(name);
}

float SimpleAnimation::GetStatePlayingTime(std::string_view name) {
    Initialize();
    return m_Playable->GetStatePlayingTime(name);
}

std::shared_ptr<SimpleAnimationPlayable::StateInfo> SimpleAnimation::GetStateInfo(std::string_view name) {
    Initialize();
    return m_Playable->GetStateInfo(name);
}

int SimpleAnimation::GetClipCount() {
    Initialize();
    return m_Playable->GetClipCount();
}

std::shared_ptr<SimpleAnimation::State> SimpleAnimation::GetState(std::string_view name) {
    Initialize();
    auto handle = m_Playable->GetState(name);
    if (!handle) return nullptr;
    return std::make_shared<StateImpl>(*handle, this);
}

std::vector<std::shared_ptr<SimpleAnimation::State>> SimpleAnimation::GetStates() {
    Initialize();
    std::vector<std::shared_ptr<State>> out;
    auto& states = m_Playable->states()->m_States;
    for (size_t i = 0; i < states.size(); ++i) {
        if (!states[i]) continue;
        SimpleAnimationPlayable::StateHandle h(m_Playable, static_cast<int>(i), states[i]->m_Playable);
        out.push_back(std::make_shared<StateImpl>(h, this));
    }
    return out;
}

std::vector<std::string> SimpleAnimation::GetStatesNamesArray() {
    Initialize();
    std::vector<std::string> out;
    for (auto& s : m_Playable->states()->m_States)
        if (s) out.push_back(s->m_StateName);
    return out;
}

// ---- properties ----

vessa::Animator* SimpleAnimation::animator() {
    if (!m_Animator && gameObject()) {
        vessa::Animator* found = gameObject()->GetComponent<vessa::Animator>();
        m_Animator = found ? found : gameObject()->AddComponent<vessa::Animator>();
    }
    return m_Animator.Get();
}

vessa::AnimatorUpdateMode SimpleAnimation::animateUpdateMode() {
    vessa::Animator* a = animator();
    return a ? a->updateMode() : m_AnimateUpdateMode;
}

void SimpleAnimation::set_animateUpdateMode(vessa::AnimatorUpdateMode mode) {
    m_AnimateUpdateMode = mode;
    if (vessa::Animator* a = animator()) a->set_updateMode(mode);
}

vessa::AnimatorCullingMode SimpleAnimation::cullingMode() {
    vessa::Animator* a = animator();
    return a ? a->cullingMode() : m_CullingMode;
}

void SimpleAnimation::set_cullingMode(vessa::AnimatorCullingMode mode) {
    m_CullingMode = mode;
    if (vessa::Animator* a = animator()) a->set_cullingMode(mode);
}

void SimpleAnimation::set_speed(float speed) {
    m_Speed = speed;
    if (m_Playable) m_Playable->playable().SetSpeed(speed);
}

void SimpleAnimation::set_clip(AnimationClip* clip) {
    if (clip) CheckClip(clip);
    m_Clip = clip;
}
