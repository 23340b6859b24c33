// pb against cjson on the same logical data, in one run: encode and decode of a flat 20-field message
// and of a batch of 1,000 sub-messages. items_per_second is messages/s (a batch counts as one message);
// bytes_per_second is the size of each codec's own encoding per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lua.hpp"
#include "lua/modules/pb/lpb.h"

extern "C" int luaopen_cjson(lua_State* L);
extern const char kBenchSchema[];
extern const size_t kBenchSchemaSize;

namespace {

const char kSetup[] = R"(
local pb, cjson = require "pb", require "cjson"
assert(pb.load(...), "bench schema does not load")
local flat = { id = 1001, level = 57, hp = 18250, mp = 940, gold = 1234567, uid = 8589934592123,
    created = 1700000000123, updated = 1700000999456, flags = 3221225472, zone = 17, x = 1024.5,
    y = -377.25, speed = 6.5, scale = 1.25, online = true, vip = true, name = "Adventurer",
    guild = "Order of the Long Road", title = "Keeper of the Northern Gate", state = "RUNNING" }
local items = {}
for i = 1, 1000 do
    items[i] = { id = i, name = "item" .. i, x = i * 0.5, y = i * -1.25, alive = i % 3 ~= 0, score = i * 1000003 }
end
local batch = { items = items }
local cases = {}
local function add(name, type, value)
    local wire, json = pb.encode(type, value), cjson.encode(value)
    cases[name] = {
        pb_encode = function() return pb.encode(type, value) end,
        pb_decode = function() return pb.decode(type, wire) end,
        cjson_encode = function() return cjson.encode(value) end,
        cjson_decode = function() return cjson.decode(json) end,
        pb_size = #wire,
        cjson_size = #json,
    }
end
add("flat", "bench.Flat", flat)
add("batch", "bench.Batch", batch)
return cases
)";

// One VM per process, shared by all benchmarks; the cases table is stored in the registry.
lua_State* vm() {
    static lua_State* L = [] {
        lua_State* s = luaL_newstate();
        luaL_openlibs(s);
        luaL_requiref(s, "pb", luaopen_pb, 0);
        luaL_requiref(s, "cjson", luaopen_cjson, 0);
        lua_settop(s, 0);
        if (luaL_loadstring(s, kSetup) != LUA_OK) std::abort();
        lua_pushlstring(s, kBenchSchema, kBenchSchemaSize);
        if (lua_pcall(s, 1, 1, 0) != LUA_OK) {
            std::fprintf(stderr, "%s\n", lua_tostring(s, -1));
            std::abort();
        }
        lua_setfield(s, LUA_REGISTRYINDEX, "bench_cases");
        return s;
    }();
    return L;
}

void run(benchmark::State& state, const char* data, const char* codec, const char* op) {
    lua_State* L = vm();
    lua_getfield(L, LUA_REGISTRYINDEX, "bench_cases");
    lua_getfield(L, -1, data);
    const int c = lua_gettop(L);
    lua_getfield(L, c, (std::string(codec) + "_" + op).c_str());
    const int fn = lua_gettop(L);
    lua_getfield(L, c, (std::string(codec) + "_size").c_str());
    const auto size = static_cast<int64_t>(lua_tointeger(L, -1));
    for (auto _ : state) {
        lua_pushvalue(L, fn);
        if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        lua_pop(L, 1);
    }
    lua_settop(L, 0);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["wire_bytes"] = static_cast<double>(size);
    lua_gc(L, LUA_GCCOLLECT, 0);
}

void BM_PbEncodeFlat(benchmark::State& s) {
    run(s, "flat", "pb", "encode");
}
void BM_CjsonEncodeFlat(benchmark::State& s) {
    run(s, "flat", "cjson", "encode");
}
void BM_PbDecodeFlat(benchmark::State& s) {
    run(s, "flat", "pb", "decode");
}
void BM_CjsonDecodeFlat(benchmark::State& s) {
    run(s, "flat", "cjson", "decode");
}
void BM_PbEncodeBatch1000(benchmark::State& s) {
    run(s, "batch", "pb", "encode");
}
void BM_CjsonEncodeBatch1000(benchmark::State& s) {
    run(s, "batch", "cjson", "encode");
}
void BM_PbDecodeBatch1000(benchmark::State& s) {
    run(s, "batch", "pb", "decode");
}
void BM_CjsonDecodeBatch1000(benchmark::State& s) {
    run(s, "batch", "cjson", "decode");
}

BENCHMARK(BM_PbEncodeFlat);
BENCHMARK(BM_CjsonEncodeFlat);
BENCHMARK(BM_PbDecodeFlat);
BENCHMARK(BM_CjsonDecodeFlat);
BENCHMARK(BM_PbEncodeBatch1000);
BENCHMARK(BM_CjsonEncodeBatch1000);
BENCHMARK(BM_PbDecodeBatch1000);
BENCHMARK(BM_CjsonDecodeBatch1000);

}  // namespace
