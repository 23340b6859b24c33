// The engine's animation classes for scripts under VessaEngine: AnimationClip (length, frame rate,
// wrap mode, looping, legacy; SampleAnimation poses an object at a time), AnimatorController (its
// clips, parameter and layer counts), Animator (update and culling modes) and the graph node handle
// Playables.Playable. Called by RegisterEngine.
#pragma once

namespace lua {

class Registry;

void RegisterEngineAnimation(Registry& reg);

}  // namespace lua
