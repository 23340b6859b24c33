// The script surface of the file helpers: Game.Vek.FileTools and its Game.Vek.FileTools.FileLock.
// Called once per VM by the VM host.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

void RegisterScriptApiFiles(lua::Registry& reg);

}  // namespace Game::Vek
