// The script surface of the number helpers: Game.Vek.Int64Helper. Called once per VM by the VM host.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

void RegisterScriptApiNumbers(lua::Registry& reg);

}  // namespace Game::Vek
