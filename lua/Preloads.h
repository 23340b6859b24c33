// The native C modules the VM offers to scripts through require: Debian's LPeg, lua-cjson (both
// "cjson" and "cjson.safe") and LuaSocket's cores, and our own struct, lua_pack, lsqlite3 and pb
// family. Each is a preload entry, opened on the first require of its name.
#pragma once

#include <string_view>
#include <vector>

#include <lua.hpp>

namespace lua {

class State;

struct Preload {
    std::string_view name;
    lua_CFunction opener;
};

class Preloads {
public:
    // The thirteen modules in the host's preload order: struct, lpeg, cjson, cjson.safe, pb, pb.io,
    // pb.buffer, pb.conv, pb.slice, lsqlite3, lua_pack, then socket.core and mime.core.
    static std::vector<Preload> Standard(bool withSocket = true);
    // Adds them to the state's preload table, in that order.
    static void RegisterStandard(State& state, bool withSocket = true);
};

}  // namespace lua
