// Fixed message schemas (every type code, value and record arrays, nesting, a schema that refers
// to itself, a missing element schema, an empty record, a key that is not a string) and random
// bodies through both decoders, optionally with a failing allocator. Input: byte 0 picks the
// schema, byte 1 the prefix widths and whether (and after how many allocations, byte 2) the
// allocator fails; the rest is the body. Checked after each decode: no crash, the stack top is
// where each decoder promises, and no registry reference is left behind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "launcher/log/CustomLog.h"
#include "lua/Binding.h"
#include "net/bytes/ByteBuffer.h"
#include "net/bytes/NetBytesRegistration.h"
#include "net/bytes/WireSettings.h"
#include "net/decoders/DecodersRegistration.h"
#include "net/decoders/LuaProtoData.h"
#include "net/decoders/LuaProtoDataOptimal.h"
#include "net/decoders/ProtoKeyCache.h"
#include "net/gamenet/NetRegistration.h"
#include "net/transport/NetTransportRegistration.h"
#include "script_runtime/Loom.h"

namespace {

constexpr const char* kSchemas = R"lua(
Game.Vek.LuaProtoData.SetProtoInfos({
  S1 = {{'b', 1}, {'u8', 2}, {'s8', 3}, {'u16', 4}, {'s16', 5}, {'u32', 6}, {'s32', 7}, {'u64', 8},
        {'s64', 9}, {'str', 10}, {'d', 12}, {'sd', 13}, {'su', 14}, {'ss', 15}, {'raw', 16}},
  S2 = {{'ints', 11, 6}, {'strs', 11, 10}, {'bytes', 11, 16}, {'odd', 11, 0}, {'n', 2}},
  S3 = {{'id', 7}, {'groups', 11, 'Group'}, {'tail', 10}},
  S4 = {{'tree', 11, 'Node'}},
  S5 = {{'x', 2}, {'missing', 11, 'Nope'}, {'y', 2}},
  S6 = {{'empties', 11, 'Empty'}, {'more', 11, 'Empty'}},
  S7 = {{1, 2}, {'a', 11, 'Node'}, {true, 11, 4}, {'z', 17}},
  Group = {{'name', 10}, {'members', 11, 'Member'}, {'w', 4}},
  Member = {{'tag', 10}, {'n', 6}, {'flag', 1}, {'sub', 11, 'Node'}},
  Node = {{'v', 3}, {'kids', 11, 'Node'}, {'pad', 11, 'Nope'}},
  Empty = {},
})
)lua";

struct Env {
    std::unique_ptr<lua::State> state;
    Env() {
        CustomLog::SetDebuggerLog({[](vessa::LogType, std::string_view) {}, [](bool) {}});
        state = std::make_unique<lua::State>();
        lua::Registry reg(*state);
        RegisterNetBytes(reg);
        RegisterNetTransport(reg);
        RegisterNetDecoders(reg);
        RegisterNet(reg);
        state->Start();
        state->DoString(kSchemas);
        lua_State* L = state->L();
        lua_settop(L, Game::Vek::ProtoKeyCache::Push(L) - 1);  // the decoders' one registry slot
    }
};

struct FailingAlloc {
    lua_Alloc real = nullptr;
    void* ud = nullptr;
    long budget = 0;
    static void* Fn(void* self, void* p, size_t osize, size_t nsize) {
        auto* f = static_cast<FailingAlloc*>(self);
        if (nsize > 0 && (p == nullptr || nsize > osize) && f->budget-- <= 0) return nullptr;
        return f->real(f->ud, p, osize, nsize);
    }
};

int NextRef(lua_State* L) {
    lua_pushboolean(L, 1);
    int r = luaL_ref(L, LUA_REGISTRYINDEX);
    luaL_unref(L, LUA_REGISTRYINDEX, r);
    return r;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    if (size < 3) return 0;
    lua_State* L = env.state->L();
    uint32_t cmd = 1 + data[0] % 8;  // 8: no schema
    Game::Vek::WireSettings::intStringMaxLen = (data[1] & 1) ? 4 : 2;
    Game::Vek::WireSettings::intBytesDataMaxLen = (data[1] & 2) ? 4 : 2;
    bool failAlloc = (data[1] & 0x80) != 0;
    long budget = data[2];
    std::vector<uint8_t> body(data + 3, data + size);

    for (bool binding : {false, true}) {
        auto array = vessa::MakeByteArray(body.size());
        if (!body.empty()) std::memcpy(array->data(), body.data(), body.size());
        Game::Vek::ByteBuffer buffer(cmd, static_cast<int>(body.size()), array);
        int top = lua_gettop(L);
        int refs = NextRef(L);
        FailingAlloc fail;
        if (failAlloc) {
            fail.real = lua_getallocf(L, &fail.ud);
            fail.budget = budget;
            lua_setallocf(L, &FailingAlloc::Fn, &fail);
        }
        int pushed;
        if (binding) {
            Game::Vek::LuaProtoData::PushParserProto(L, cmd, buffer);
            pushed = 1;
            Check(lua_istable(L, -1) || lua_isnil(L, -1));
        } else {
            pushed = Game::Vek::LuaProtoDataOptimal::ParserProto(L, cmd, buffer);
            Check(pushed == 0 || pushed == 1);
            if (pushed) Check(lua_istable(L, -1));
        }
        if (failAlloc) lua_setallocf(L, fail.real, fail.ud);
        Check(lua_gettop(L) == top + pushed);
        Check(buffer.intReadIndex() <= body.size());
        lua_settop(L, top);
        Check(NextRef(L) == refs);
    }
    Game::Vek::Loom::Clear();     // lines queued for a main thread that never runs here
    lua_gc(L, LUA_GCCOLLECT, 0);  // every run frees what it made, so the fuzzer sees no leak to hunt
    return 0;
}
