// The script surface of the time helpers: Game.Vek.DateTime (the value type the helpers hand to
// scripts), Game.Vek.TimeTools and Game.Vek.ServerTimeTools. Called once per VM by the VM host.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

void RegisterScriptApiTime(lua::Registry& reg);

}  // namespace Game::Vek
