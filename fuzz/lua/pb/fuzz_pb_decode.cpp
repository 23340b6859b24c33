// libFuzzer target for pb.decode. The first two input bytes choose the message type and the decode
// options (enum, int64 and default-value modes, default arrays and messages); the rest is the wire
// data. A decode may fail with a script error, never crash; when it succeeds, the table must encode,
// and encoding what that decodes to must give the same bytes again. (Default messages are left out of
// that last check: once encoded they are real messages, which grow default messages of their own.)

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "lua.hpp"
#include "lua/modules/pb/lpb.h"

extern const char kFuzzSchema[];
extern const size_t kFuzzSchemaSize;

namespace {

const char kDriver[] = R"(
local pb, schema = require "pb", ...
assert(pb.load(schema), "fuzz schema does not load")
local types = { "fz.P2", "fz.P3", "fz.Maps", "fz.P2.G" }
local int64 = { "int64_as_number", "int64_as_string", "int64_as_hexstring" }
local defaults = { "auto_default_values", "no_default_values", "use_default_values", "use_default_metatable" }
return function(a, b, data)
    pb.option(a & 1 ~= 0 and "enum_as_value" or "enum_as_name")
    pb.option(int64[(a >> 1) % 3 + 1])
    pb.option(defaults[(a >> 3) % 4 + 1])
    pb.option(a & 32 ~= 0 and "decode_default_array" or "no_decode_default_array")
    pb.option(a & 64 ~= 0 and "decode_default_message" or "no_decode_default_message")
    pb.option "encode_order"
    local t = types[b % #types + 1]
    local ok, msg = pcall(pb.decode, t, data)
    if not ok then return end
    local first = pb.encode(t, msg)
    if a & 64 ~= 0 then return end
    local again = pb.encode(t, pb.decode(t, first))
    assert(first == again, "re-encoding is not stable")
end
)";

lua_State* setUp() {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, luaopen_pb);
    lua_setfield(L, -2, "pb");
    lua_settop(L, 0);
    if (luaL_loadstring(L, kDriver) != LUA_OK) std::abort();
    lua_pushlstring(L, kFuzzSchema, kFuzzSchemaSize);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
        std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::abort();
    }
    lua_setglobal(L, "fuzz_one");
    return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lua_State* L = setUp();
    if (size < 2) return 0;
    lua_getglobal(L, "fuzz_one");
    lua_pushinteger(L, data[0]);
    lua_pushinteger(L, data[1]);
    lua_pushlstring(L, reinterpret_cast<const char*>(data + 2), size - 2);
    if (lua_pcall(L, 3, 0, 0) != LUA_OK) {
        // Only the driver's own checks fail here: pb.decode errors are caught inside it.
        std::fprintf(stderr, "fuzz_pb_decode: %s\n", lua_tostring(L, -1));
        std::abort();
    }
    return 0;
}
