// The script surface of the pointer, touch and lifecycle events, the small object-data components
// and the follow-bindings: registers EventTriggerListener (and the pointer event record it hands
// to scripts), the event registration by id of Game.Vek.CSGameIDPool, Game.Vek.FullScreenEventManager,
// Game.Vek.ZtActiveEventListener, Game.Vek.AppStateHelper, ObjectDependList, ObjectMapHelper,
// Game.Vek.ImageReference, AnimationEventBack, AudioMixerAgent, CanvasHelper, Game.Vek.CSBindManager,
// Game.Vek.BindCell and Game.Vek.CameraUpdateComponent in one VM. The VM host calls it once per VM,
// after the engine classes; it may come before or after RegisterScriptApiCore.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

// The component types of these classes, creatable by name for templates and AddComponent (with
// the animation events AnimationEventBack receives). Idempotent.
void RegisterScriptApiEventsTypes();
// Also registers the types above.
void RegisterScriptApiEvents(lua::Registry& reg);

namespace detail {
void RegisterPointerEvents(lua::Registry& reg);
void RegisterSmallComponents(lua::Registry& reg);
void RegisterFollowBinding(lua::Registry& reg);
}  // namespace detail

}  // namespace Game::Vek
