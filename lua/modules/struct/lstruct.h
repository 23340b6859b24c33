// The "struct" module: converts Lua values to and from C-struct-like binary strings. `pack(fmt, ...)`
// builds a string, `unpack(fmt, s [, i])` reads values back and returns the next read position after
// them, `size(fmt)` gives the fixed size of a layout. Format letters follow the struct library's
// documented set (b B h H l L T i[n] I[n] c[n] s f d x, endianness < > =, alignment ![n]); integral
// values are Lua 5.3 integers. The host puts the opener into package.preload as "struct".
#pragma once

struct lua_State;

int luaopen_struct(lua_State* L);
