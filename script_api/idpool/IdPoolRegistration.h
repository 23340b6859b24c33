// The script surface of the object-id API: registers Game.Vek.CSGameIDPool (with its event
// registration by id) and Game.Vek.PoolCell in one VM. The VM host calls it once per VM, after the
// engine classes (VessaEngine.GameObject, Transform, Component, Behaviour) and the events are
// registered. Component types are passed by scripts as component class tables or type names
// (ScriptComponentType).
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

// Engine types of this library that must be creatable by name (object templates carry PoolCell).
void RegisterScriptApiIdPoolTypes();
// Also registers the types above, so a VM host needs only this call.
void RegisterScriptApiIdPool(lua::Registry& reg);

}  // namespace Game::Vek
