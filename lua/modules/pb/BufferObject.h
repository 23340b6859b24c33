// BufferObject: the "pb.Buffer" userdata scripts use to write raw wire data (pb.buffer). It owns a
// WireWriter; the userdata's __gc runs its destructor. The pb module also takes buffers wherever it
// takes binary data and can encode into one.
#pragma once

#include "lua.hpp"
#include "lua/modules/pb/WireWriter.h"

namespace pb {

inline constexpr const char* kBufferMeta = "pb.Buffer";

struct BufferObject {
    WireWriter writer;

    // Registers the "pb.Buffer" metatable in the registry when missing; pushes nothing.
    static void registerMeta(lua_State* L);
    static BufferObject* test(lua_State* L, int idx) {
        return static_cast<BufferObject*>(luaL_testudata(L, idx, kBufferMeta));
    }
    static BufferObject* check(lua_State* L, int idx) {
        return static_cast<BufferObject*>(luaL_checkudata(L, idx, kBufferMeta));
    }
    // Pushes a new empty buffer.
    static BufferObject& push(lua_State* L);
};

}  // namespace pb
