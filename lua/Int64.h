// Boxed 64-bit integers for scripts: "int64" and "uint64" userdata that stay distinct from script
// numbers, with arithmetic (wrapping modulo 2^64), comparison (mathematical, across both kinds and
// with numbers), text conversion and construction from text and numbers. The global tables int64
// and uint64 hold the constructors and helpers. Results of C++ type int64_t / uint64_t reach scripts
// as these boxes; 64-bit parameters accept boxes and numbers alike.
#pragma once

#include <cstdint>

struct lua_State;

namespace lua {

void PushInt64(lua_State* L, int64_t v);
void PushUInt64(lua_State* L, uint64_t v);
// The binding's switch for unsigned 64-bit values from the wire (scripts set it as
// CSToLuaInterManager.isUseUint64Userdata; false at start). Main thread.
inline bool useUInt64Userdata = false;
// An unsigned 64-bit wire value as the switch says: on, a uint64 box; off, an int64 box of the same
// 64 bits (eight FF bytes give -1).
void PushUnsigned64(lua_State* L, uint64_t v);
// The box at idx, or null.
int64_t* ToInt64Box(lua_State* L, int idx);
uint64_t* ToUInt64Box(lua_State* L, int idx);
// Installs the metatables and the int64 / uint64 globals.
void OpenInt64(lua_State* L);

}  // namespace lua
