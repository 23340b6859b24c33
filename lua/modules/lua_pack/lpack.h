// The "lua_pack" module: the pack library's binary packing for the scripts, as a module table with
// `pack(fmt, ...)` and `unpack(s, fmt [, init])`. unpack returns the next unread position first, then
// one value per code until the format or the data runs out. Codes: z p P a A (strings), f d n
// (floats), c C b h s H S i I l L (integers), endianness < > =, each data code optionally followed by
// a repeat count (for unpack's A, the count is the string's length); spaces and commas between
// codes are ignored. Requiring the module leaves string.pack and string.unpack as Lua 5.3 defines
// them. The host preloads the opener as "lua_pack".
#pragma once

struct lua_State;

int luaopen_lua_pack(lua_State* L);
