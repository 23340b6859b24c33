// The one member of the framework's utility class that this build uses: the writable data directory
// of the script runtime, by platform (script-visible as Game.Vek.Util.DataPath).
#pragma once

#include <string>

namespace Game::Vek {

class Util {
public:
    // Mobile: persistent data path + "/luaframework/"; Windows player: streaming-assets path + "/";
    // macOS editor: the data path up to its last "/", then "luaframework/"; elsewhere
    // "c:/luaframework/".
    static std::string DataPath();
};

}  // namespace Game::Vek
