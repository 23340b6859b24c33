// The engine classes the Lua test runner (and the binding tests) register for scripts, under the
// module VessaEngine: Object, GameObject, Component, Behaviour and Transform with the members test
// scripts need. The framework's own engine registration replaces this once it exists; until then
// script tests of every folder can build scenes with it.
#pragma once

namespace lua {
class Registry;
}

namespace luatest {

void RegisterTestEngine(lua::Registry& reg);

}  // namespace luatest
