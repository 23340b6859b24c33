#include "tests/lua/runner/EngineBindings.h"

#include "lua/engine/EngineRegistration.h"

namespace luatest {

void RegisterTestEngine(lua::Registry& reg) {
    lua::RegisterEngine(reg);
}

}  // namespace luatest
