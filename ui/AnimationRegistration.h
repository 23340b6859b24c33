// The animation clip player's classes for scripts (the global SimpleAnimation with its nested
// State and EditorState, SimpleAnimationPlayable with StateInfo, StateManagement, StateHandle,
// QueuedState and its states enumerator, PlayableGenInfo, CustomPlayableExtensions), and their
// engine types for templates and AddComponent by name. The engine's own animation classes
// (VessaEngine.AnimationClip, Animator, Playable) come from lua/engine and must be registered first.
#pragma once

namespace lua {
class Registry;
}

void RegisterUiAnimation(lua::Registry& reg);
// SimpleAnimation, PlayableGenInfo and the engine's Animator; once per process.
void RegisterUiAnimationTypes();
