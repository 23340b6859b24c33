// The script surface of the text, encoding and cipher helpers: Game.Vek.StringHelper, Game.Vek.CsEncode
// and Game.Vek.CryptTools, and the regular-expression classes under System.Text.RegularExpressions
// (Regex.Matches, MatchCollection, Match). Called once per VM by the VM host.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

void RegisterScriptApiText(lua::Registry& reg);

}  // namespace Game::Vek
