// The script surface of the text, encoding, cipher, number, time and file helpers: registers
// Game.Vek.CsTools (its text, data and time operations), StringHelper, CsEncode, CryptTools,
// Int64Helper, TimeTools, ServerTimeTools, FileTools and the value types they hand to scripts
// (Game.Vek.DateTime, Game.Vek.CsTools.Match, Game.Vek.FileTools.FileLock). Called once per VM by
// the VM host.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

void RegisterScriptApiHelpers(lua::Registry& reg);

}  // namespace Game::Vek
