#include "lua/Preloads.h"

#include "lua/State.h"
#include "lua/modules/lsqlite3/lsqlite3.h"
#include "lua/modules/lua_pack/lpack.h"
#include "lua/modules/pb/lpb.h"
#include "lua/modules/struct/lstruct.h"

// Debian's modules are C libraries; our Lua is built as C++ but exports C names, so the two meet.
extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace lua {

std::vector<Preload> Preloads::Standard(bool withSocket) {
    std::vector<Preload> list = {
        {"struct", luaopen_struct},
        {"lpeg", luaopen_lpeg},
        {"cjson", luaopen_cjson},
        {"cjson.safe", luaopen_cjson_safe},
        {"pb", luaopen_pb},
        {"pb.io", luaopen_pb_io},
        {"pb.buffer", luaopen_pb_buffer},
        {"pb.conv", luaopen_pb_conv},
        {"pb.slice", luaopen_pb_slice},
        {"lsqlite3", luaopen_lsqlite3},
        {"lua_pack", luaopen_lua_pack},
    };
    if (withSocket) {
        list.push_back({"socket.core", luaopen_socket_core});
        list.push_back({"mime.core", luaopen_mime_core});
    }
    return list;
}

void Preloads::RegisterStandard(State& state, bool withSocket) {
    for (const Preload& p : Standard(withSocket)) state.AddPreload(p.name, p.opener);
}

}  // namespace lua
