// The script surface of Game.Vek.CsTools: its text, data and time operations, the object operations
// of CsToolsScene (the same script class) and the value type System.Reflection.FieldInfo. Called once
// per VM by the VM host, after the text, time, file and object-id libraries.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

void RegisterScriptApiCsTools(lua::Registry& reg);

}  // namespace Game::Vek
