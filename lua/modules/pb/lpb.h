// Openers of the "pb" module family: the binding layer puts them into package.preload as "pb",
// "pb.io", "pb.buffer", "pb.conv" and "pb.slice"; luaopen_pb also loads "pb.unsafe". Every opener
// keeps its state in the registry of the lua_State it is called on, so two VMs never share schemas,
// options, hooks or default tables.
#pragma once

struct lua_State;

int luaopen_pb(lua_State* L);
int luaopen_pb_io(lua_State* L);
int luaopen_pb_buffer(lua_State* L);
int luaopen_pb_conv(lua_State* L);
int luaopen_pb_slice(lua_State* L);
int luaopen_pb_unsafe(lua_State* L);
