// The script surface of the object-id API and the script facade: registers Game.Vek.CSGameIDPool,
// Game.Vek.PoolCell, Game.Vek.CSToLuaInterManager, the object operations of Game.Vek.CsTools and
// the global GameGlobal in one VM. The VM host calls it once per VM, after the engine classes
// (VessaEngine.GameObject, Transform, Component, Behaviour) are registered. Component types are
// passed by scripts as component class tables or type names (ScriptComponentType).
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

// Engine types of this folder that must be creatable by name (object templates carry PoolCell).
void RegisterScriptApiCoreTypes();
// Also registers the types above, so a VM host needs only this call.
void RegisterScriptApiCore(lua::Registry& reg);

}  // namespace Game::Vek
