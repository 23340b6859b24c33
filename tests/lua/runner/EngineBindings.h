// The engine classes the Lua test runner (and the script tests of every folder) register for
// scripts: the framework's own engine registration (lua/engine), under the module VessaEngine.
#pragma once

namespace lua {
class Registry;
}

namespace luatest {

void RegisterTestEngine(lua::Registry& reg);

}  // namespace luatest
