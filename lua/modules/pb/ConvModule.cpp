// The "pb.conv" module: conversions between script numbers and the integers protobuf puts on the
// wire. encode_X turns a value of type X into its raw wire integer (as a Lua integer); decode_X turns
// a raw wire integer back into the X value.

#include <cstdint>
#include <cstring>

#include "lua/modules/pb/LuaInterop.h"
#include "lua/modules/pb/lpb.h"

namespace pb {

namespace {

lua_Integer arg(lua_State* L) {
    return static_cast<lua_Integer>(checkInteger(L, 1));
}

int encodeInt32(lua_State* L) {
    lua_pushinteger(L, static_cast<int32_t>(arg(L)));
    return 1;
}

int encodeUint32(lua_State* L) {
    lua_pushinteger(L, static_cast<uint32_t>(arg(L)));
    return 1;
}

int encodeSint32(lua_State* L) {
    const auto n = static_cast<uint32_t>(arg(L));
    lua_pushinteger(L, static_cast<uint32_t>((n << 1) ^ (0u - (n >> 31))));
    return 1;
}

int decodeSint32(lua_State* L) {
    const auto n = static_cast<uint32_t>(arg(L));
    lua_pushinteger(L, static_cast<int32_t>((n >> 1) ^ (0u - (n & 1))));
    return 1;
}

int encodeSint64(lua_State* L) {
    const auto n = static_cast<uint64_t>(arg(L));
    lua_pushinteger(L, static_cast<lua_Integer>((n << 1) ^ (0 - (n >> 63))));
    return 1;
}

int decodeSint64(lua_State* L) {
    const auto n = static_cast<uint64_t>(arg(L));
    lua_pushinteger(L, static_cast<lua_Integer>((n >> 1) ^ (0 - (n & 1))));
    return 1;
}

int encodeFloat(lua_State* L) {
    const auto f = static_cast<float>(luaL_checknumber(L, 1));
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    lua_pushinteger(L, bits);
    return 1;
}

int decodeFloat(lua_State* L) {
    const auto bits = static_cast<uint32_t>(arg(L));
    float f;
    std::memcpy(&f, &bits, 4);
    lua_pushnumber(L, f);
    return 1;
}

int encodeDouble(lua_State* L) {
    const auto d = static_cast<double>(luaL_checknumber(L, 1));
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    lua_pushinteger(L, static_cast<lua_Integer>(bits));
    return 1;
}

int decodeDouble(lua_State* L) {
    const auto bits = static_cast<uint64_t>(arg(L));
    double d;
    std::memcpy(&d, &bits, 8);
    lua_pushnumber(L, d);
    return 1;
}

// int32 and uint32 convert the same way in both directions: truncate to 32 bits, then widen.
const luaL_Reg kFunctions[] = {
    {"encode_int32", encodeInt32},
    {"decode_int32", encodeInt32},
    {"encode_uint32", encodeUint32},
    {"decode_uint32", encodeUint32},
    {"encode_sint32", encodeSint32},
    {"decode_sint32", decodeSint32},
    {"encode_sint64", encodeSint64},
    {"decode_sint64", decodeSint64},
    {"encode_float", encodeFloat},
    {"decode_float", decodeFloat},
    {"encode_double", encodeDouble},
    {"decode_double", decodeDouble},
    {nullptr, nullptr},
};

}  // namespace

}  // namespace pb

int luaopen_pb_conv(lua_State* L) {
    luaL_newlib(L, pb::kFunctions);
    return 1;
}
