// The packet decoders on four schema shapes (20 scalar fields; an array of 1,000 records of five
// int32; three nested levels with strings; 50 short strings), each against (a) the same decode
// written in Lua with string.unpack and (b) the floor: C code that builds the same tables from the
// same bytes with the raw Lua API and no schema walk. All four are called the way scripts call
// them (the decoders and the floors through the binding's registered functions), so each pays the
// same call cost; packets/s is items_per_second, MB/s bytes_per_second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/log/CustomLog.h"
#include "lua/Binding.h"
#include "net/bytes/ByteArrayHelper.h"
#include "net/bytes/ByteBuffer.h"
#include "net/bytes/NetBytesRegistration.h"
#include "net/decoders/DecodersRegistration.h"
#include "net/decoders/ProtoWireReader.h"
#include "net/gamenet/NetRegistration.h"
#include "net/transport/NetTransportRegistration.h"

using Game::Vek::ByteBuffer;
using Bytes = std::vector<uint8_t>;

namespace {

// ---- bodies -------------------------------------------------------------------------------------

struct Writer {
    Bytes b;
    void N(uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void S(const std::string& s) {
        N(s.size(), 2);
        b.insert(b.end(), s.begin(), s.end());
    }
};

const int kScalarCodes[20] = {6, 7, 4, 5, 2, 3, 1, 6, 7, 12, 13, 6, 7, 4, 5, 2, 3, 1, 6, 7};

int Width(int code) {
    switch (code) {
        case 1:
        case 2:
        case 3:
            return 1;
        case 4:
        case 5:
            return 2;
        case 6:
        case 7:
            return 4;
        default:
            return 8;
    }
}

Bytes ScalarsBody() {
    Writer w;
    for (int i = 0; i < 20; ++i)
        w.N(static_cast<uint64_t>(1000003 * (i + 1)) & 0x7F7F7F7F7F7F7F7Full, Width(kScalarCodes[i]));
    return w.b;
}

Bytes RecordsBody() {
    Writer w;
    w.N(1000, 2);
    for (int i = 0; i < 1000; ++i)
        for (int k = 0; k < 5; ++k) w.N(static_cast<uint32_t>(i * 5 + k - 2000), 4);
    return w.b;
}

Bytes NestedBody() {
    Writer w;
    w.S("Guild of the north");
    w.N(7, 4);
    w.N(4, 2);
    for (int g = 0; g < 4; ++g) {
        w.S("group-" + std::to_string(g));
        w.N(static_cast<uint16_t>(-g * 3), 2);
        w.N(5, 2);
        for (int e = 0; e < 5; ++e) {
            w.S("tag-" + std::to_string(g) + std::to_string(e));
            w.N(static_cast<uint32_t>(g * 100 + e), 4);
            w.N(e & 1, 1);
        }
    }
    return w.b;
}

Bytes StringsBody() {
    Writer w;
    for (int i = 0; i < 50; ++i) w.S("str-" + std::to_string(i) + "-xyz");
    return w.b;
}

// ---- floors: straight-line C over the raw Lua API -------------------------------------------------

using Game::Vek::proto_wire::IsValidUtf8;

inline uint64_t BE(const uint8_t* p, int w) {
    return ByteArrayHelper::GetBE(p, w);
}

ByteBuffer& Arg(lua_State* L) {
    ByteBuffer* b = lua::Stack<ByteBuffer*>::Get(L, 1);
    if (!b) luaL_argerror(L, 1, "ByteBuffer expected");
    return *b;
}

// A length-prefixed UTF-8 text at p, pushed; false when it does not fit.
inline bool Text(lua_State* L, const uint8_t*& p, const uint8_t* end) {
    if (end - p < 2) return false;
    size_t n = BE(p, 2);
    if (static_cast<size_t>(end - p - 2) < n) return false;
    Game::Vek::proto_wire::PushText(L, p + 2, n);
    p += 2 + n;
    return true;
}

int FloorScalars(lua_State* L) {
    ByteBuffer& b = Arg(L);
    const uint8_t* p = b.ReadPointer();
    if (b.Remaining() < 62) return 0;
    lua_createtable(L, 0, 20);
    lua_pushinteger(L, static_cast<lua_Integer>(BE(p, 4))), lua_setfield(L, -2, "f1"), p += 4;
    lua_pushinteger(L, static_cast<int32_t>(BE(p, 4))), lua_setfield(L, -2, "f2"), p += 4;
    lua_pushinteger(L, static_cast<lua_Integer>(BE(p, 2))), lua_setfield(L, -2, "f3"), p += 2;
    lua_pushinteger(L, static_cast<int16_t>(BE(p, 2))), lua_setfield(L, -2, "f4"), p += 2;
    lua_pushinteger(L, p[0]), lua_setfield(L, -2, "f5"), p += 1;
    lua_pushinteger(L, static_cast<int8_t>(p[0])), lua_setfield(L, -2, "f6"), p += 1;
    lua_pushboolean(L, p[0] != 0), lua_setfield(L, -2, "f7"), p += 1;
    lua_pushinteger(L, static_cast<lua_Integer>(BE(p, 4))), lua_setfield(L, -2, "f8"), p += 4;
    lua_pushinteger(L, static_cast<int32_t>(BE(p, 4))), lua_setfield(L, -2, "f9"), p += 4;
    lua_pushnumber(L, static_cast<lua_Number>(BE(p, 8))), lua_setfield(L, -2, "f10"), p += 8;
    lua_pushnumber(L, static_cast<lua_Number>(static_cast<int64_t>(BE(p, 8)))), lua_setfield(L, -2, "f11"),
        p += 8;
    lua_pushinteger(L, static_cast<lua_Integer>(BE(p, 4))), lua_setfield(L, -2, "f12"), p += 4;
    lua_pushinteger(L, static_cast<int32_t>(BE(p, 4))), lua_setfield(L, -2, "f13"), p += 4;
    lua_pushinteger(L, static_cast<lua_Integer>(BE(p, 2))), lua_setfield(L, -2, "f14"), p += 2;
    lua_pushinteger(L, static_cast<int16_t>(BE(p, 2))), lua_setfield(L, -2, "f15"), p += 2;
    lua_pushinteger(L, p[0]), lua_setfield(L, -2, "f16"), p += 1;
    lua_pushinteger(L, static_cast<int8_t>(p[0])), lua_setfield(L, -2, "f17"), p += 1;
    lua_pushboolean(L, p[0] != 0), lua_setfield(L, -2, "f18"), p += 1;
    lua_pushinteger(L, static_cast<lua_Integer>(BE(p, 4))), lua_setfield(L, -2, "f19"), p += 4;
    lua_pushinteger(L, static_cast<int32_t>(BE(p, 4))), lua_setfield(L, -2, "f20"), p += 4;
    b.set_intReadIndex(b.intReadIndex() + 62);
    return 1;
}

int FloorRecords(lua_State* L) {
    ByteBuffer& b = Arg(L);
    const uint8_t* p = b.ReadPointer();
    uint32_t left = b.Remaining();
    if (left < 2) return 0;
    uint32_t count = static_cast<uint32_t>(BE(p, 2));
    if (left < 2 + count * 20) return 0;
    p += 2;
    lua_createtable(L, 0, 1);
    lua_createtable(L, static_cast<int>(count), 0);
    for (uint32_t i = 1; i <= count; ++i, p += 20) {
        lua_createtable(L, 0, 5);
        lua_pushinteger(L, static_cast<int32_t>(BE(p, 4))), lua_setfield(L, -2, "a");
        lua_pushinteger(L, static_cast<int32_t>(BE(p + 4, 4))), lua_setfield(L, -2, "b");
        lua_pushinteger(L, static_cast<int32_t>(BE(p + 8, 4))), lua_setfield(L, -2, "c");
        lua_pushinteger(L, static_cast<int32_t>(BE(p + 12, 4))), lua_setfield(L, -2, "d");
        lua_pushinteger(L, static_cast<int32_t>(BE(p + 16, 4))), lua_setfield(L, -2, "e");
        lua_rawseti(L, -2, i);
    }
    lua_setfield(L, -2, "list");
    b.set_intReadIndex(b.intReadIndex() + 2 + count * 20);
    return 1;
}

int FloorNested(lua_State* L) {
    ByteBuffer& b = Arg(L);
    const uint8_t* start = b.ReadPointer();
    const uint8_t *p = start, *end = start + b.Remaining();
    int top = lua_gettop(L);
    auto fail = [&] {
        lua_settop(L, top);
        return 0;
    };
    lua_createtable(L, 0, 3);
    if (!Text(L, p, end)) return fail();
    lua_setfield(L, -2, "title");
    if (end - p < 6) return fail();
    lua_pushinteger(L, static_cast<int32_t>(BE(p, 4))), lua_setfield(L, -2, "id");
    uint32_t groups = static_cast<uint32_t>(BE(p + 4, 2));
    p += 6;
    lua_createtable(L, static_cast<int>(groups), 0);
    for (uint32_t g = 1; g <= groups; ++g) {
        lua_createtable(L, 0, 3);
        if (!Text(L, p, end)) return fail();
        lua_setfield(L, -2, "name");
        if (end - p < 4) return fail();
        lua_pushinteger(L, static_cast<int16_t>(BE(p, 2))), lua_setfield(L, -2, "score");
        uint32_t entries = static_cast<uint32_t>(BE(p + 2, 2));
        p += 4;
        lua_createtable(L, static_cast<int>(entries), 0);
        for (uint32_t e = 1; e <= entries; ++e) {
            lua_createtable(L, 0, 3);
            if (!Text(L, p, end)) return fail();
            lua_setfield(L, -2, "tag");
            if (end - p < 5) return fail();
            lua_pushinteger(L, static_cast<int32_t>(BE(p, 4))), lua_setfield(L, -2, "n");
            lua_pushboolean(L, p[4] != 0), lua_setfield(L, -2, "flag");
            p += 5;
            lua_rawseti(L, -2, e);
        }
        lua_setfield(L, -2, "entries");
        lua_rawseti(L, -2, g);
    }
    lua_setfield(L, -2, "groups");
    b.set_intReadIndex(b.intReadIndex() + static_cast<uint32_t>(p - start));
    return 1;
}

const char* const kStringKeys[50] = {"s1",  "s2",  "s3",  "s4",  "s5",  "s6",  "s7",  "s8",  "s9",  "s10",
                                     "s11", "s12", "s13", "s14", "s15", "s16", "s17", "s18", "s19", "s20",
                                     "s21", "s22", "s23", "s24", "s25", "s26", "s27", "s28", "s29", "s30",
                                     "s31", "s32", "s33", "s34", "s35", "s36", "s37", "s38", "s39", "s40",
                                     "s41", "s42", "s43", "s44", "s45", "s46", "s47", "s48", "s49", "s50"};

int FloorStrings(lua_State* L) {
    ByteBuffer& b = Arg(L);
    const uint8_t* start = b.ReadPointer();
    const uint8_t *p = start, *end = start + b.Remaining();
    int top = lua_gettop(L);
    lua_createtable(L, 0, 50);
    for (const char* key : kStringKeys) {
        if (!Text(L, p, end)) {
            lua_settop(L, top);
            return 0;
        }
        lua_setfield(L, -2, key);
    }
    b.set_intReadIndex(b.intReadIndex() + static_cast<uint32_t>(p - start));
    return 1;
}

// ---- the same decodes in Lua --------------------------------------------------------------------

std::string LuaScalars() {
    static const char* kFmt[] = {"", "B", "B", "b", "I2", "i2", "I4", "i4", "", "", "", "", "I8", "i8"};
    std::string fmt = ">", locals, fields;
    for (int i = 0; i < 20; ++i) {
        int c = kScalarCodes[i];
        std::string v = "v" + std::to_string(i + 1);
        fmt += kFmt[c];
        locals += (i ? ", " : "") + v;
        std::string value = c == 1 ? v + " ~= 0"
                            : c == 12
                                ? "(" + v + " < 0 and " + v + " + 18446744073709551616.0 or " + v + " + 0.0)"
                            : c == 13 ? v + " + 0.0"
                                      : v;
        fields += "f" + std::to_string(i + 1) + " = " + value + ", ";
    }
    return "local unpack = string.unpack\nreturn function(s)\n local " + locals + " = unpack('" + fmt +
           "', s)\n return {" + fields + "}\nend";
}

const char* kLuaRecords = R"lua(
local unpack = string.unpack
return function(s)
  local n, pos = unpack('>I2', s)
  local list = {}
  for i = 1, n do
    local a, b, c, d, e
    a, b, c, d, e, pos = unpack('>i4i4i4i4i4', s, pos)
    list[i] = {a = a, b = b, c = c, d = d, e = e}
  end
  return {list = list}
end)lua";

// Texts are checked for valid UTF-8 as the decoders do (never invalid here).
const char* kLuaNested = R"lua(
local unpack, ulen = string.unpack, utf8.len
local function text(s) if ulen(s) then return s end return (s:gsub('[\128-\255]', '\239\191\189')) end
return function(s)
  local title, id, ng, pos = unpack('>s2i4I2', s)
  local groups = {}
  for g = 1, ng do
    local name, score, ne
    name, score, ne, pos = unpack('>s2i2I2', s, pos)
    local entries = {}
    for e = 1, ne do
      local tag, n, flag
      tag, n, flag, pos = unpack('>s2i4B', s, pos)
      entries[e] = {tag = text(tag), n = n, flag = flag ~= 0}
    end
    groups[g] = {name = text(name), score = score, entries = entries}
  end
  return {title = text(title), id = id, groups = groups}
end)lua";

std::string LuaStrings() {
    std::string locals, fields, fmt = ">";
    for (int i = 1; i <= 50; ++i) {
        locals += (i > 1 ? ", v" : "v") + std::to_string(i);
        fields += "s" + std::to_string(i) + " = text(v" + std::to_string(i) + "), ";
        fmt += "s2";
    }
    return "local unpack, ulen = string.unpack, utf8.len\n"
           "local function text(s) if ulen(s) then return s end return (s:gsub('[\\128-\\255]', "
           "'\\239\\191\\189')) end\n"
           "return function(s)\n local " +
           locals + " = unpack('" + fmt + "', s)\n return {" + fields + "}\nend";
}

// ---- the VM and the shapes ------------------------------------------------------------------------

struct Shape {
    const char* name;
    uint32_t cmd;
    Bytes body;
    std::string lua;
    lua_CFunction floor;
};

struct Env {
    std::unique_ptr<lua::State> state;
    std::vector<Shape> shapes;
    int stackFn = LUA_NOREF, bindingFn = LUA_NOREF;

    Env() {
        CustomLog::SetDebuggerLog({[](vessa::LogType, std::string_view) {}, [](bool) {}});
        state = std::make_unique<lua::State>();
        lua::Registry reg(*state);
        RegisterNetBytes(reg);
        RegisterNetTransport(reg);
        RegisterNetDecoders(reg);
        RegisterNet(reg);
        reg.RawFunction("BenchFloor.Scalars", &FloorScalars);
        reg.RawFunction("BenchFloor.Records", &FloorRecords);
        reg.RawFunction("BenchFloor.Nested", &FloorNested);
        reg.RawFunction("BenchFloor.Strings", &FloorStrings);
        state->Start();
        std::string scalars = "{";
        for (int i = 0; i < 20; ++i)
            scalars += "{'f" + std::to_string(i + 1) + "', " + std::to_string(kScalarCodes[i]) + "}, ";
        scalars += "}";
        std::string strings = "{";
        for (int i = 1; i <= 50; ++i) strings += "{'s" + std::to_string(i) + "', 10}, ";
        strings += "}";
        state->DoString(
            "Game.Vek.LuaProtoData.SetProtoInfos({\n"
            " S1 = " +
            scalars +
            ",\n"
            " S2 = {{'list', 11, 'Rec'}}, Rec = {{'a', 7}, {'b', 7}, {'c', 7}, {'d', 7}, {'e', 7}},\n"
            " S3 = {{'title', 10}, {'id', 7}, {'groups', 11, 'G'}},\n"
            " G = {{'name', 10}, {'score', 5}, {'entries', 11, 'E'}}, E = {{'tag', 10}, {'n', 7}, {'flag', "
            "1}},\n"
            " S4 = " +
            strings + "})");
        shapes = {{"Scalars20", 1, ScalarsBody(), LuaScalars(), &FloorScalars},
                  {"Records1000x5", 2, RecordsBody(), kLuaRecords, &FloorRecords},
                  {"Nested3Strings", 3, NestedBody(), kLuaNested, &FloorNested},
                  {"Strings50", 4, StringsBody(), LuaStrings(), &FloorStrings}};
        stackFn = Ref("return Game.Vek.LuaProtoDataOptimal.ParserProto");
        bindingFn = Ref("return Game.Vek.LuaProtoData.ParserProto");
    }
    int Ref(const std::string& chunk) {
        lua_State* L = state->L();
        luaL_loadstring(L, chunk.c_str());
        lua_call(L, 0, 1);
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
};

Env& E() {
    static Env env;
    return env;
}

enum class Impl { Stack, Binding, LuaUnpack, Floor };

void Run(benchmark::State& st, size_t shapeIndex, Impl impl) {
    Env& env = E();
    const Shape& shape = env.shapes[shapeIndex];
    lua_State* L = env.state->L();
    lua_settop(L, 0);
    auto data = vessa::MakeByteArray(shape.body.data(), shape.body.size());
    auto buffer = std::make_shared<ByteBuffer>(shape.cmd, static_cast<int>(shape.body.size()), data);
    int fn;
    if (impl == Impl::Stack) {
        fn = env.stackFn;
    } else if (impl == Impl::Binding) {
        fn = env.bindingFn;
    } else if (impl == Impl::LuaUnpack) {
        fn = env.Ref(shape.lua);
    } else {
        fn = env.Ref(std::string("return BenchFloor.") + (shapeIndex == 0   ? "Scalars"
                                                          : shapeIndex == 1 ? "Records"
                                                          : shapeIndex == 2 ? "Nested"
                                                                            : "Strings"));
    }
    lua::Stack<std::shared_ptr<ByteBuffer>>::Push(L, buffer);                                 // index 1
    lua_pushlstring(L, reinterpret_cast<const char*>(shape.body.data()), shape.body.size());  // index 2
    bool ok = true;
    // The collector runs outside the timing: every implementation builds the same tables, and
    // where a collection cycle happens to fall would otherwise decide more of a figure than the
    // decode does. The heap is collected every 64 decodes with the clock stopped.
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCSTOP, 0);
    int64_t sinceCollect = 0;
    for (auto _ : st) {
        if (++sinceCollect == 64) {
            st.PauseTiming();
            lua_gc(L, LUA_GCCOLLECT, 0);
            sinceCollect = 0;
            st.ResumeTiming();
        }
        buffer->set_intReadIndex(0);
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        int nargs = 1;
        if (impl == Impl::Stack || impl == Impl::Binding) {
            lua_pushinteger(L, shape.cmd);
            lua_pushvalue(L, 1);
            nargs = 2;
        } else if (impl == Impl::LuaUnpack) {
            lua_pushvalue(L, 2);
        } else {
            lua_pushvalue(L, 1);
        }
        lua_call(L, nargs, 1);
        ok = ok && lua_istable(L, -1);
        lua_settop(L, 2);
    }
    lua_gc(L, LUA_GCRESTART, 0);
    if (!ok) st.SkipWithError("a decode failed");
    if (impl == Impl::LuaUnpack || impl == Impl::Floor) luaL_unref(L, LUA_REGISTRYINDEX, fn);
    lua_settop(L, 0);
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations()));
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * shape.body.size()));
}

int Register() {
    const char* shapes[] = {"Scalars20", "Records1000x5", "Nested3Strings", "Strings50"};
    const std::pair<const char*, Impl> impls[] = {{"stack_decoder", Impl::Stack},
                                                  {"binding_decoder", Impl::Binding},
                                                  {"lua_string_unpack", Impl::LuaUnpack},
                                                  {"c_floor", Impl::Floor}};
    for (size_t s = 0; s < 4; ++s)
        for (const auto& [name, impl] : impls)
            benchmark::RegisterBenchmark((std::string(shapes[s]) + "/" + name).c_str(),
                                         [s, impl = impl](benchmark::State& st) { Run(st, s, impl); });
    return 0;
}

const int kRegistered = Register();

}  // namespace
