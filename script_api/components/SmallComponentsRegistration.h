// The script surface of the object-data and small components: ObjectDependList, ObjectMapHelper,
// Game.Vek.ImageReference, AnimationEventBack, AudioMixerAgent and CanvasHelper in one VM. The VM host
// calls it once per VM, after the engine classes.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

// The component types of this library (Collider2DTrigger and MouseMove too), creatable by name for
// templates and AddComponent, with the animation events AnimationEventBack receives and the values
// templates carry. Idempotent.
void RegisterScriptApiComponentsTypes();
// Also registers the types above.
void RegisterScriptApiComponents(lua::Registry& reg);

}  // namespace Game::Vek
