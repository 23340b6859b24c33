// The script surface of the pointer, touch and lifecycle events: registers EventTriggerListener (and
// the pointer event record it hands to scripts), Game.Vek.FullScreenEventManager,
// Game.Vek.ZtActiveEventListener and Game.Vek.AppStateHelper in one VM. The VM host calls it once per
// VM, after the engine classes.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

// The component types of these classes, creatable by name for templates and AddComponent. Idempotent.
void RegisterScriptApiEventsTypes();
// Also registers the types above.
void RegisterScriptApiEvents(lua::Registry& reg);

}  // namespace Game::Vek
