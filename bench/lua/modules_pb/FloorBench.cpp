// pb.decode against its floor on the three packet shapes (shapes.proto): flat, bag and scene. The
// floor is C code written for each shape that reads the same bytes and builds the same tables with
// lua_createtable / lua_setfield and no schema walk, so it is what a decoder cannot beat. Both are
// called from the same Lua loop, each batch of one alternating with a batch of the other in one
// process (ABBA order), after the results were checked deep-equal. The figure is the median of the
// per-pair time ratios (counter "ratio", pb.decode / floor), which a shared, noisy machine moves far
// less than absolute times; "pb_ns" and "floor_ns" are the median times per decode. The encode
// benchmarks time pb.encode alone (median per encode, "encode_ns").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lua.hpp"
#include "lua/modules/pb/lpb.h"

extern const char kShapesSchema[];
extern const size_t kShapesSchemaSize;

namespace {

// ---- the floor: one hand-written decoder per shape -----------------------------------------------

struct In {
    const uint8_t* p;
    const uint8_t* end;
    lua_State* L;

    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p >= end) luaL_error(L, "truncated");
            const uint8_t b = *p++;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (b < 0x80) return v;
        }
        luaL_error(L, "bad varint");
        return 0;
    }
    float fixed32f() {
        if (end - p < 4) luaL_error(L, "truncated");
        float f;
        std::memcpy(&f, p, 4);
        p += 4;
        return f;
    }
    In sub() {
        const uint64_t n = varint();
        if (n > static_cast<uint64_t>(end - p)) luaL_error(L, "truncated");
        In s{p, p + n, L};
        p += n;
        return s;
    }
    void string(const char* key, int table) {
        In s = sub();
        lua_pushlstring(L, reinterpret_cast<const char*>(s.p), static_cast<size_t>(s.end - s.p));
        lua_setfield(L, table, key);
    }
};

const char* const kFlatInts[] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"};
const char* const kFlatLongs[] = {"b1", "b2", "b3", "b4"};
const char* const kFlatFloats[] = {"c1", "c2", "c3"};

void floorFlat(In in) {
    lua_State* L = in.L;
    lua_createtable(L, 0, 20);
    const int t = lua_gettop(L);
    while (in.p < in.end) {
        const uint64_t tag = in.varint();
        const uint64_t n = tag >> 3;
        if (n >= 1 && n <= 8) {
            lua_pushinteger(L, static_cast<int32_t>(in.varint()));
            lua_setfield(L, t, kFlatInts[n - 1]);
        } else if (n >= 9 && n <= 12) {
            lua_pushinteger(L, static_cast<lua_Integer>(in.varint()));
            lua_setfield(L, t, kFlatLongs[n - 9]);
        } else if (n >= 13 && n <= 15) {
            lua_pushnumber(L, in.fixed32f());
            lua_setfield(L, t, kFlatFloats[n - 13]);
        } else if (n == 16 || n == 17) {
            lua_pushboolean(L, in.varint() != 0);
            lua_setfield(L, t, n == 16 ? "d1" : "d2");
        } else if (n >= 18 && n <= 20) {
            in.string(n == 18 ? "s1" : n == 19 ? "s2" : "s3", t);
        } else {
            luaL_error(L, "unexpected field");
        }
    }
}

const char* const kRecordFields[] = {"a", "b", "c", "d", "e"};

void floorBag(In in) {
    lua_State* L = in.L;
    lua_createtable(L, 0, 1);
    const int bag = lua_gettop(L);
    lua_createtable(L, 0, 0);
    const int list = lua_gettop(L);
    lua_Integer count = 0;
    while (in.p < in.end) {
        if (in.varint() != (1 << 3 | 2)) luaL_error(L, "unexpected field");
        In r = in.sub();
        lua_createtable(L, 0, 5);
        const int rec = lua_gettop(L);
        while (r.p < r.end) {
            const uint64_t n = r.varint() >> 3;
            if (n < 1 || n > 5) luaL_error(L, "unexpected field");
            lua_pushinteger(L, static_cast<int32_t>(r.varint()));
            lua_setfield(L, rec, kRecordFields[n - 1]);
        }
        lua_rawseti(L, list, ++count);
    }
    lua_setfield(L, bag, "records");
}

void floorMember(In in) {
    lua_State* L = in.L;
    lua_createtable(L, 0, 6);
    const int m = lua_gettop(L);
    while (in.p < in.end) {
        switch (in.varint() >> 3) {
            case 1:
                lua_pushinteger(L, static_cast<lua_Integer>(in.varint()));
                lua_setfield(L, m, "id");
                break;
            case 2:
                in.string("name", m);
                break;
            case 3:
                in.string("title", m);
                break;
            case 4:
                lua_pushinteger(L, static_cast<int32_t>(in.varint()));
                lua_setfield(L, m, "level");
                break;
            case 5:
                lua_pushnumber(L, in.fixed32f());
                lua_setfield(L, m, "x");
                break;
            case 6:
                lua_pushnumber(L, in.fixed32f());
                lua_setfield(L, m, "y");
                break;
            default:
                luaL_error(L, "unexpected field");
        }
    }
}

// Decodes a team or a scene: id, name, then a list of children at field 3.
void floorGroup(In in, void (*child)(In), const char* listKey) {
    lua_State* L = in.L;
    lua_createtable(L, 0, 3);
    const int g = lua_gettop(L);
    int list = 0;
    lua_Integer count = 0;
    while (in.p < in.end) {
        switch (in.varint() >> 3) {
            case 1:
                lua_pushinteger(L, static_cast<int32_t>(in.varint()));
                lua_setfield(L, g, "id");
                break;
            case 2:
                in.string("name", g);
                break;
            case 3:
                if (list == 0) {
                    lua_createtable(L, 0, 0);
                    lua_pushvalue(L, -1);
                    lua_setfield(L, g, listKey);
                    list = lua_gettop(L);
                }
                child(in.sub());
                lua_rawseti(L, list, ++count);
                break;
            default:
                luaL_error(L, "unexpected field");
        }
    }
    if (list != 0) lua_settop(L, g);
}

void floorTeam(In in) {
    floorGroup(in, floorMember, "members");
}

void floorScene(In in) {
    floorGroup(in, floorTeam, "teams");
}

template <void (*Decode)(In)>
int floorFunction(lua_State* L) {
    size_t n = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(luaL_checklstring(L, 1, &n));
    lua_settop(L, 1);
    Decode(In{s, s + n, L});
    return 1;
}

// ---- the cases --------------------------------------------------------------------------------------

const char kSetup[] = R"(
local pb = require "pb"
local floors = ...
assert(pb.load(select(2, ...)), "shapes schema does not load")

local flat = { a1 = 1, a2 = -2, a3 = 300, a4 = 70000, a5 = -123456, a6 = 2147483647, a7 = 99, a8 = 12345678,
    b1 = (1 << 33) + 17, b2 = (1 << 35) + 123456789, b3 = (1 << 38) + 5, b4 = (1 << 41) - 3,
    c1 = 1.5, c2 = -377.25, c3 = 6.125, d1 = true, d2 = true,
    s1 = "alpha", s2 = "fifteen-bytes!!", s3 = "omega" }
local records = {}
for i = 1, 1000 do
    records[i] = { a = i, b = i * 3, c = -i, d = i * 1000 + 7, e = 1000000 + i }
end
local bag = { records = records }
local teams = {}
for t = 1, 4 do
    local members = {}
    for m = 1, 5 do
        members[m] = { id = (1 << 40) + t * 100 + m, name = "member-" .. t .. "-" .. m,
            title = "Warden of gate " .. m, level = 10 * t + m, x = t * 16.5, y = m * -2.25 }
    end
    teams[t] = { id = t, name = "team-" .. t, members = members }
end
local scene = { id = 42, name = "Northern keep", teams = teams }

local function same(a, b)
    if type(a) ~= "table" or type(b) ~= "table" then
        return a == b and math.type(a) == math.type(b)
    end
    for k, v in pairs(a) do if not same(v, b[k]) then return false end end
    for k in pairs(b) do if a[k] == nil then return false end end
    return true
end

local cases = {}
local function add(name, type, value, floor, batch)
    local wire = pb.encode(type, value)
    assert(same(pb.decode(type, wire), value), name .. ": pb.decode does not give back the value")
    assert(same(floor(wire), value), name .. ": the floor does not give back the value")
    local decode = pb.decode
    local encode = pb.encode
    cases[name] = {
        batch = batch,
        pb = function() for _ = 1, batch do decode(type, wire) end end,
        floor = function() for _ = 1, batch do floor(wire) end end,
        encode = function() for _ = 1, batch do encode(type, value) end end,
    }
end
add("flat", "shapes.Flat", flat, floors.flat, 2000)
add("bag", "shapes.Bag", bag, floors.bag, 4)
add("scene", "shapes.Scene", scene, floors.scene, 200)
return cases
)";

lua_State* vm() {
    static lua_State* L = [] {
        lua_State* s = luaL_newstate();
        luaL_openlibs(s);
        luaL_requiref(s, "pb", luaopen_pb, 0);
        lua_settop(s, 0);
        if (luaL_loadstring(s, kSetup) != LUA_OK) std::abort();
        const luaL_Reg floors[] = {{"flat", floorFunction<floorFlat>},
                                   {"bag", floorFunction<floorBag>},
                                   {"scene", floorFunction<floorScene>},
                                   {nullptr, nullptr}};
        luaL_newlib(s, floors);
        lua_pushlstring(s, kShapesSchema, kShapesSchemaSize);
        if (lua_pcall(s, 2, 1, 0) != LUA_OK) {
            std::fprintf(stderr, "%s\n", lua_tostring(s, -1));
            std::abort();
        }
        lua_setfield(s, LUA_REGISTRYINDEX, "floor_cases");
        return s;
    }();
    return L;
}

// Runs case function `fn` of the case table at `c` once (one batch) and returns its time in ns.
double timeBatch(lua_State* L, int c, const char* fn) {
    lua_getfield(L, c, fn);
    lua_gc(L, LUA_GCCOLLECT, 0);
    const auto t0 = std::chrono::steady_clock::now();
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::abort();
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int pushCase(lua_State* L, const char* shape, double& batch) {
    lua_getfield(L, LUA_REGISTRYINDEX, "floor_cases");
    lua_getfield(L, -1, shape);
    lua_getfield(L, -1, "batch");
    batch = static_cast<double>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return lua_gettop(L);
}

void decodeVsFloor(benchmark::State& state, const char* shape) {
    lua_State* L = vm();
    double batch = 1;
    const int c = pushCase(L, shape, batch);
    std::vector<double> ratios, pbTimes, floorTimes;
    bool pbFirst = true;
    for (auto _ : state) {
        double tp = 0, tf = 0;
        if (pbFirst) {
            tp = timeBatch(L, c, "pb");
            tf = timeBatch(L, c, "floor");
        } else {
            tf = timeBatch(L, c, "floor");
            tp = timeBatch(L, c, "pb");
        }
        pbFirst = !pbFirst;
        ratios.push_back(tp / tf);
        pbTimes.push_back(tp / batch);
        floorTimes.push_back(tf / batch);
    }
    lua_settop(L, 0);
    state.counters["ratio"] = median(ratios);
    state.counters["pb_ns"] = median(pbTimes);
    state.counters["floor_ns"] = median(floorTimes);
}

void encode(benchmark::State& state, const char* shape) {
    lua_State* L = vm();
    double batch = 1;
    const int c = pushCase(L, shape, batch);
    std::vector<double> times;
    for (auto _ : state) times.push_back(timeBatch(L, c, "encode") / batch);
    lua_settop(L, 0);
    state.counters["encode_ns"] = median(times);
}

void BM_DecodeVsFloor_Flat(benchmark::State& s) {
    decodeVsFloor(s, "flat");
}
void BM_DecodeVsFloor_Bag(benchmark::State& s) {
    decodeVsFloor(s, "bag");
}
void BM_DecodeVsFloor_Scene(benchmark::State& s) {
    decodeVsFloor(s, "scene");
}
void BM_Encode_Flat(benchmark::State& s) {
    encode(s, "flat");
}
void BM_Encode_Bag(benchmark::State& s) {
    encode(s, "bag");
}
void BM_Encode_Scene(benchmark::State& s) {
    encode(s, "scene");
}

// Pairs (decode) or batches (encode) per case; PB_FLOOR_PAIRS lowers it for runs under callgrind, whose
// instruction counts (pbDecode against floorFunction) are the steady second figure on a loaded machine.
int64_t rounds(int64_t standard) {
    const char* e = std::getenv("PB_FLOOR_PAIRS");
    return e != nullptr && std::atoi(e) > 0 ? std::atoi(e) : standard;
}

BENCHMARK(BM_DecodeVsFloor_Flat)->Iterations(rounds(200))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeVsFloor_Bag)->Iterations(rounds(200))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeVsFloor_Scene)->Iterations(rounds(200))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_Flat)->Iterations(rounds(100))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_Bag)->Iterations(rounds(100))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_Scene)->Iterations(rounds(100))->Unit(benchmark::kMillisecond);

}  // namespace
