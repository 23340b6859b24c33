// The stack decoder (Game.Vek.LuaProtoDataOptimal.ParserProto) against two hand-written C decoders
// of the same bytes on three packet shapes, each called from C++ with lua_call exactly as the
// decoder is, each batch of one alternating with a batch of the other in one process (A B / B A),
// the collector at its defaults inside the timing:
//  - the setfield floor: straight-line C per shape that reads the big-endian fields with one bounds
//    test each and builds the same tables with lua_createtable / lua_setfield (C-string keys);
//  - the interned floor: the same, but its keys are script strings made once and held as upvalues of
//    the closure, pushed with lua_pushvalue and stored with lua_rawset (the best form C code has).
// The shapes, all values non-zero, in the framework's wire (no floating-point code: integral float
// values travel as code 13, an 8-byte signed integer that becomes a float; so do the four int64):
//  - flat: 20 scalars: 8 int32 (code 7), 4 int64 between 2^33 and 2^41 and 3 floats (code 13),
//    2 bools, 3 strings of 5, 15 and 5 bytes;
//  - bag: 1,000 records of 5 int32;
//  - scene: a scene (id, name, 4 teams), a team (id, name, 5 members), a member (a 64-bit id as
//    code 13, name, title, level, two floats).
// Before timing, each decoder's result is checked deep-equal (values and number subtypes) to the
// expected table the wire was packed from. Figures: median of the pairwise ratios and their IQR.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/common/Paired.h"
#include "launcher/log/CustomLog.h"
#include "lua/Binding.h"
#include "net/bytes/ByteBuffer.h"
#include "net/bytes/NetBytesRegistration.h"
#include "net/decoders/DecodersRegistration.h"
#include "net/decoders/ProtoWireReader.h"
#include "net/gamenet/NetRegistration.h"
#include "net/transport/NetTransportRegistration.h"

using Game::Vek::ByteBuffer;

namespace {

// ---- the floors -----------------------------------------------------------------------------------

ByteBuffer& Arg(lua_State* L) {
    ByteBuffer* b = lua::Stack<ByteBuffer*>::Get(L, 1);
    if (!b) luaL_argerror(L, 1, "ByteBuffer expected");
    return *b;
}

// A reader over the buffer's readable bytes; every read tests its bytes first.
struct In {
    lua_State* L;
    const uint8_t* p;
    const uint8_t* end;

    [[gnu::always_inline]] const uint8_t* Need(size_t n) {
        if (static_cast<size_t>(end - p) < n) luaL_error(L, "truncated");
        const uint8_t* at = p;
        p += n;
        return at;
    }
    int32_t I32() {
        uint32_t v;
        std::memcpy(&v, Need(4), 4);
        return static_cast<int32_t>(__builtin_bswap32(v));
    }
    uint16_t U16() {
        uint16_t v;
        std::memcpy(&v, Need(2), 2);
        return __builtin_bswap16(v);
    }
    double F64() {  // code 13
        uint64_t v;
        std::memcpy(&v, Need(8), 8);
        return static_cast<double>(static_cast<int64_t>(__builtin_bswap64(v)));
    }
    bool Bool() { return *Need(1) != 0; }
    void Text() {
        size_t n = U16();
        const uint8_t* s = Need(n);
        Game::Vek::proto_wire::PushText(L, s, n);
    }
};

In Open(lua_State* L, ByteBuffer& b) {
    const uint8_t* p = b.ReadPointer();
    return In{L, p, p + b.Remaining()};
}

void Done(ByteBuffer& b, const In& in) {
    b.set_intReadIndex(b.intReadIndex() + static_cast<uint32_t>(in.p - b.ReadPointer()));
}

// Keys: with Interned, upvalue k of the running closure pushed before the value and raw-set; else
// the C string given to lua_setfield.
template <bool Interned>
struct Keys {
    lua_State* L;
    const char* const* names;
    [[gnu::always_inline]] void Key(int k) {
        if constexpr (Interned) lua_pushvalue(L, lua_upvalueindex(k));
    }
    [[gnu::always_inline]] void Store(int t, int k) {
        if constexpr (Interned) {
            lua_rawset(L, t);
        } else {
            lua_setfield(L, t, names[k - 1]);
        }
    }
    template <class F>
    [[gnu::always_inline]] void Put(int t, int k, F push) {
        Key(k);
        push();
        Store(t, k);
    }
};

const char* const kFlatKeys[] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "b1", "b2",
                                 "b3", "b4", "c1", "c2", "c3", "d1", "d2", "s1", "s2", "s3"};

template <bool Interned>
int FloorFlat(lua_State* L) {
    ByteBuffer& b = Arg(L);
    In in = Open(L, b);
    Keys<Interned> k{L, kFlatKeys};
    lua_createtable(L, 0, 20);
    int t = lua_gettop(L);
    for (int i = 1; i <= 8; ++i) k.Put(t, i, [&] { lua_pushinteger(L, in.I32()); });
    for (int i = 9; i <= 15; ++i) k.Put(t, i, [&] { lua_pushnumber(L, in.F64()); });
    for (int i = 16; i <= 17; ++i) k.Put(t, i, [&] { lua_pushboolean(L, in.Bool()); });
    for (int i = 18; i <= 20; ++i) k.Put(t, i, [&] { in.Text(); });
    Done(b, in);
    return 1;
}

// records, a, b, c, d, e
const char* const kBagKeys[] = {"records", "a", "b", "c", "d", "e"};

template <bool Interned>
int FloorBag(lua_State* L) {
    ByteBuffer& b = Arg(L);
    In in = Open(L, b);
    Keys<Interned> k{L, kBagKeys};
    lua_createtable(L, 0, 1);
    int bag = lua_gettop(L);
    uint32_t n = in.U16();
    k.Key(1);
    lua_createtable(L, static_cast<int>(std::min<size_t>(n, (in.end - in.p) / 20)), 0);
    int list = lua_gettop(L);
    for (uint32_t i = 1; i <= n; ++i) {
        lua_createtable(L, 0, 5);
        int r = list + 1;
        for (int f = 2; f <= 6; ++f) k.Put(r, f, [&] { lua_pushinteger(L, in.I32()); });
        lua_rawseti(L, list, i);
    }
    k.Store(bag, 1);
    Done(b, in);
    return 1;
}

// 1 id, 2 name, 3 teams, 4 members, 5 title, 6 level, 7 x, 8 y
const char* const kSceneKeys[] = {"id", "name", "teams", "members", "title", "level", "x", "y"};

template <bool Interned>
int FloorScene(lua_State* L) {
    ByteBuffer& b = Arg(L);
    In in = Open(L, b);
    Keys<Interned> k{L, kSceneKeys};
    lua_createtable(L, 0, 3);
    int scene = lua_gettop(L);
    k.Put(scene, 1, [&] { lua_pushinteger(L, in.I32()); });
    k.Put(scene, 2, [&] { in.Text(); });
    uint32_t nt = in.U16();
    k.Key(3);
    lua_createtable(L, static_cast<int>(std::min<size_t>(nt, in.end - in.p)), 0);
    int teams = lua_gettop(L);
    for (uint32_t ti = 1; ti <= nt; ++ti) {
        lua_createtable(L, 0, 3);
        int team = teams + 1;
        k.Put(team, 1, [&] { lua_pushinteger(L, in.I32()); });
        k.Put(team, 2, [&] { in.Text(); });
        uint32_t nm = in.U16();
        k.Key(4);
        lua_createtable(L, static_cast<int>(std::min<size_t>(nm, in.end - in.p)), 0);
        int members = lua_gettop(L);
        for (uint32_t mi = 1; mi <= nm; ++mi) {
            lua_createtable(L, 0, 6);
            int m = members + 1;
            k.Put(m, 1, [&] { lua_pushnumber(L, in.F64()); });
            k.Put(m, 2, [&] { in.Text(); });
            k.Put(m, 5, [&] { in.Text(); });
            k.Put(m, 6, [&] { lua_pushinteger(L, in.I32()); });
            k.Put(m, 7, [&] { lua_pushnumber(L, in.F64()); });
            k.Put(m, 8, [&] { lua_pushnumber(L, in.F64()); });
            lua_rawseti(L, members, mi);
        }
        k.Store(team, 4);
        lua_rawseti(L, teams, ti);
    }
    k.Store(scene, 3);
    Done(b, in);
    return 1;
}

// ---- the shapes, their schemas and their wire --------------------------------------------------------

const char kSetup[] = R"lua(
local P = Game.Vek.LuaProtoData
P.SetProtoInfos({
    S101 = { {"a1", 7}, {"a2", 7}, {"a3", 7}, {"a4", 7}, {"a5", 7}, {"a6", 7}, {"a7", 7}, {"a8", 7},
             {"b1", 13}, {"b2", 13}, {"b3", 13}, {"b4", 13}, {"c1", 13}, {"c2", 13}, {"c3", 13},
             {"d1", 1}, {"d2", 1}, {"s1", 10}, {"s2", 10}, {"s3", 10} },
    S102 = { {"records", 11, "BenchRecord"} },
    BenchRecord = { {"a", 7}, {"b", 7}, {"c", 7}, {"d", 7}, {"e", 7} },
    S103 = { {"id", 7}, {"name", 10}, {"teams", 11, "BenchTeam"} },
    BenchTeam = { {"id", 7}, {"name", 10}, {"members", 11, "BenchMember"} },
    BenchMember = { {"id", 13}, {"name", 10}, {"title", 10}, {"level", 7}, {"x", 13}, {"y", 13} },
})

local pack, tointeger = string.pack, math.tointeger
local function f64(v) return pack(">i8", tointeger(v)) end
local function text(s) return pack(">s2", s) end

local flat = { a1 = 1, a2 = -2, a3 = 300, a4 = 70000, a5 = -123456, a6 = 2147483647, a7 = 99, a8 = 12345678,
    b1 = (1 << 33) + 17.0, b2 = (1 << 35) + 123456789.0, b3 = (1 << 38) + 5.0, b4 = (1 << 41) - 3.0,
    c1 = 15.0, c2 = -377.0, c3 = 6.0, d1 = true, d2 = true,
    s1 = "alpha", s2 = "fifteen-bytes!!", s3 = "omega" }
local w = {}
for i = 1, 8 do w[#w + 1] = pack(">i4", flat["a" .. i]) end
for i = 1, 4 do w[#w + 1] = f64(flat["b" .. i]) end
for i = 1, 3 do w[#w + 1] = f64(flat["c" .. i]) end
w[#w + 1] = pack(">BB", 1, 1)
for i = 1, 3 do w[#w + 1] = text(flat["s" .. i]) end
local flatWire = table.concat(w)

local records = {}
w = { pack(">I2", 1000) }
for i = 1, 1000 do
    local r = { a = i, b = i * 3, c = -i, d = i * 1000 + 7, e = 1000000 + i }
    records[i] = r
    w[#w + 1] = pack(">i4i4i4i4i4", r.a, r.b, r.c, r.d, r.e)
end
local bag = { records = records }
local bagWire = table.concat(w)

local scene = { id = 42, name = "Northern keep", teams = {} }
w = { pack(">i4", scene.id), text(scene.name), pack(">I2", 4) }
for t = 1, 4 do
    local team = { id = t, name = "team-" .. t, members = {} }
    w[#w + 1] = pack(">i4", team.id) .. text(team.name) .. pack(">I2", 5)
    for m = 1, 5 do
        local member = { id = (1 << 40) + t * 100 + m + 0.0, name = "member-" .. t .. "-" .. m,
            title = "Warden of gate " .. m, level = 10 * t + m, x = t * 16.0, y = m * -2.0 }
        team.members[m] = member
        w[#w + 1] = f64(member.id) .. text(member.name) .. text(member.title) .. pack(">i4", member.level)
            .. f64(member.x) .. f64(member.y)
    end
    scene.teams[t] = team
end
local sceneWire = table.concat(w)

local function same(a, b)
    if type(a) ~= "table" or type(b) ~= "table" then
        return a == b and math.type(a) == math.type(b)
    end
    for k, v in pairs(a) do if not same(v, b[k]) then return false end end
    for k in pairs(b) do if a[k] == nil then return false end end
    return true
end
bench_same = same
return { flat = { 101, flatWire, flat, 2000 }, bag = { 102, bagWire, bag, 4 }, scene = { 103, sceneWire, scene, 200 } }
)lua";

struct Shape {
    uint32_t cmd = 0;
    int batch = 0;
    std::shared_ptr<ByteBuffer> buffer;
    int expected = LUA_NOREF;
};

struct Env {
    std::unique_ptr<lua::State> state;
    Shape flat, bag, scene;
    int decoder = LUA_NOREF;

    Env() {
        CustomLog::SetDebuggerLog({[](vessa::LogType, std::string_view) {}, [](bool) {}});
        state = std::make_unique<lua::State>();
        lua::Registry reg(*state);
        RegisterNetBytes(reg);
        RegisterNetTransport(reg);
        RegisterNetDecoders(reg);
        RegisterNet(reg);
        state->Start();
        lua_State* L = state->L();
        if (luaL_loadstring(L, kSetup) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            std::abort();
        }
        int cases = lua_gettop(L);
        Load(L, cases, "flat", flat);
        Load(L, cases, "bag", bag);
        Load(L, cases, "scene", scene);
        lua_settop(L, 0);
        luaL_loadstring(L, "return Game.Vek.LuaProtoDataOptimal.ParserProto");
        lua_call(L, 0, 1);
        decoder = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    static void Load(lua_State* L, int cases, const char* name, Shape& s) {
        lua_getfield(L, cases, name);
        lua_rawgeti(L, -1, 1);
        s.cmd = static_cast<uint32_t>(lua_tointeger(L, -1));
        lua_rawgeti(L, -2, 2);
        size_t n = 0;
        const char* wire = lua_tolstring(L, -1, &n);
        auto data = vessa::MakeByteArray(reinterpret_cast<const uint8_t*>(wire), n);
        s.buffer = std::make_shared<ByteBuffer>(s.cmd, static_cast<int>(n), data);
        lua_rawgeti(L, -3, 3);
        s.expected = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_rawgeti(L, -3, 4);
        s.batch = static_cast<int>(lua_tointeger(L, -1));
        lua_settop(L, cases);
    }
};

Env& E() {
    static Env env;
    return env;
}

// A closure over the shape's keys as upvalues (interned) or the plain function.
int FloorRef(lua_State* L, lua_CFunction fn, const char* const* keys, int nkeys) {
    for (int i = 0; i < nkeys; ++i) lua_pushstring(L, keys[i]);
    lua_pushcclosure(L, fn, nkeys);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

enum class Kind { Decoder, Floor };

// One decode: the function at ref called with (cmd, buffer) or (buffer), the result left on top.
inline void DecodeOnce(lua_State* L, int ref, Kind kind, const Shape& s, int buf) {
    s.buffer->set_intReadIndex(0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (kind == Kind::Decoder) lua_pushinteger(L, s.cmd);
    lua_pushvalue(L, buf);
    lua_call(L, kind == Kind::Decoder ? 2 : 1, 1);
}

bool Check(lua_State* L, int ref, Kind kind, const Shape& s, int buf) {
    lua_getglobal(L, "bench_same");
    DecodeOnce(L, ref, kind, s, buf);
    lua_rawgeti(L, LUA_REGISTRYINDEX, s.expected);
    lua_call(L, 2, 1);
    bool ok = lua_toboolean(L, -1) && s.buffer->isReadEnd();
    lua_pop(L, 1);
    return ok;
}

void Compare(benchmark::State& st, const char* shapeName, Shape Env::*shape, lua_CFunction setfield,
             lua_CFunction interned, const char* const* keys, int nkeys, bool againstInterned,
             double target) {
    Env& env = E();
    const Shape& s = env.*shape;
    lua_State* L = env.state->L();
    lua_settop(L, 0);
    lua::Stack<std::shared_ptr<ByteBuffer>>::Push(L, s.buffer);
    const int buf = 1;
    int floor = againstInterned ? FloorRef(L, interned, keys, nkeys) : FloorRef(L, setfield, keys, 0);
    if (!Check(L, env.decoder, Kind::Decoder, s, buf) || !Check(L, floor, Kind::Floor, s, buf)) {
        st.SkipWithError("a decoder's result differs from the expected table");
        return;
    }
    auto run = [&](int ref, Kind kind) {
        return [L, ref, kind, &s] {
            for (int i = 0; i < s.batch; ++i) {
                DecodeOnce(L, ref, kind, s, buf);
                lua_settop(L, buf);
            }
        };
    };
    vessa_bench::PairedResult r;
    for (auto _ : st)
        r = vessa_bench::Paired(vessa_bench::Pairs(200), run(env.decoder, Kind::Decoder),
                                run(floor, Kind::Floor));
    luaL_unref(L, LUA_REGISTRYINDEX, floor);
    lua_settop(L, 0);
    std::string goal = std::string("decoder / ") + (againstInterned ? "interned-key" : "setfield") +
                       " C floor, " + shapeName;
    vessa_bench::Report(st, r, s.batch, goal, target);
}

void BM_DecoderVsSetfield_Flat(benchmark::State& st) {
    Compare(st, "flat", &Env::flat, FloorFlat<false>, FloorFlat<true>, kFlatKeys, 20, false, 1.1);
}
void BM_DecoderVsSetfield_Bag(benchmark::State& st) {
    Compare(st, "bag", &Env::bag, FloorBag<false>, FloorBag<true>, kBagKeys, 6, false, 1.1);
}
void BM_DecoderVsSetfield_Scene(benchmark::State& st) {
    Compare(st, "scene", &Env::scene, FloorScene<false>, FloorScene<true>, kSceneKeys, 8, false, 1.1);
}
void BM_DecoderVsInterned_Flat(benchmark::State& st) {
    Compare(st, "flat", &Env::flat, FloorFlat<false>, FloorFlat<true>, kFlatKeys, 20, true, 0);
}
void BM_DecoderVsInterned_Bag(benchmark::State& st) {
    Compare(st, "bag", &Env::bag, FloorBag<false>, FloorBag<true>, kBagKeys, 6, true, 1.0);
}
void BM_DecoderVsInterned_Scene(benchmark::State& st) {
    Compare(st, "scene", &Env::scene, FloorScene<false>, FloorScene<true>, kSceneKeys, 8, true, 0);
}

BENCHMARK(BM_DecoderVsSetfield_Flat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecoderVsSetfield_Bag)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecoderVsSetfield_Scene)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecoderVsInterned_Flat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecoderVsInterned_Bag)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecoderVsInterned_Scene)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
