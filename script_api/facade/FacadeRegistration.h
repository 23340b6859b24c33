// The script surface of the script facade: Game.Vek.CSToLuaInterManager and the global GameGlobal
// in one VM. The VM host calls it once per VM, after the object-id API.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

void RegisterScriptApiFacade(lua::Registry& reg);

}  // namespace Game::Vek
