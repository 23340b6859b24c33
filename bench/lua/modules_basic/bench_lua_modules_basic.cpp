// Compares "struct".pack/unpack with Lua 5.3's string.pack/string.unpack on the same 20-field layout,
// in one run and from Lua, the way scripts call them. Each benchmark iteration makes kCallsPerRound
// calls inside a Lua loop so that the C++-to-Lua entry cost does not dominate; items/s counts calls.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "lua/modules/struct/lstruct.h"

namespace {

constexpr int kCallsPerRound = 100;

// Twenty fields of every integral width and both float kinds, little-endian, no alignment: a layout
// both libraries read the same way (the setup checks the packed bytes agree).
constexpr const char* kSetup = R"(
local struct = require "struct"
local fmt = "<bBhHiIlLfdbBhHiIlLfd"
local v1, v2, v3, v4, v5, v6, v7, v8, v9, v10 =
  -100, 200, -30000, 60000, -2000000000, 4000000000, -9000000000000, 9000000000000, 0.5, 1e100
local v11, v12, v13, v14, v15, v16, v17, v18, v19, v20 = 1, 2, 3, 4, 5, 6, 7, 8, 0.25, 2.5
local spack, sunpack, bpack, bunpack = struct.pack, struct.unpack, string.pack, string.unpack
local data = spack(fmt, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10,
                   v11, v12, v13, v14, v15, v16, v17, v18, v19, v20)
assert(data == bpack(fmt, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10,
                     v11, v12, v13, v14, v15, v16, v17, v18, v19, v20), "layouts differ")
assert(select("#", sunpack(fmt, data)) == 21 and select("#", bunpack(fmt, data)) == 21)

function struct_pack(n)
  for _ = 1, n do
    spack(fmt, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15, v16, v17, v18, v19, v20)
  end
end
function string_pack(n)
  for _ = 1, n do
    bpack(fmt, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15, v16, v17, v18, v19, v20)
  end
end
function struct_unpack(n)
  for _ = 1, n do sunpack(fmt, data) end
end
function string_unpack(n)
  for _ = 1, n do bunpack(fmt, data) end
end
)";

void runLua(benchmark::State& state, const char* function) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L, luaopen_struct);
    lua_setfield(L, -2, "struct");
    lua_pop(L, 1);
    if (luaL_dostring(L, kSetup) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    for (auto _ : state) {
        lua_getglobal(L, function);
        lua_pushinteger(L, kCallsPerRound);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerRound);
    lua_close(L);
}

BENCHMARK_CAPTURE(runLua, struct_pack, "struct_pack");
BENCHMARK_CAPTURE(runLua, string_pack, "string_pack");
BENCHMARK_CAPTURE(runLua, struct_unpack, "struct_unpack");
BENCHMARK_CAPTURE(runLua, string_unpack, "string_unpack");

}  // namespace
