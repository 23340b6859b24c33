// SliceObject: the "pb.Slice" userdata scripts use to read raw wire data (pb.slice). It views a Lua
// string it keeps alive as its user value, through a current view (cursor, start, end) and a stack of
// saved views for entering nested length-delimited values. Offsets are 0-based inside the C++ code and
// 1-based, inclusive at the script surface, as with string.sub.
#pragma once

#include <cstddef>
#include <vector>

#include "lua.hpp"

namespace pb {

inline constexpr const char* kSliceMeta = "pb.Slice";

struct SliceView {
    size_t pos = 0;
    size_t start = 0;
    size_t end = 0;
};

struct SliceObject {
    const char* base = "";
    size_t size = 0;
    SliceView view;
    std::vector<SliceView> saved;

    static void registerMeta(lua_State* L);
    static SliceObject* test(lua_State* L, int idx) {
        return static_cast<SliceObject*>(luaL_testudata(L, idx, kSliceMeta));
    }
    static SliceObject* check(lua_State* L, int idx) {
        return static_cast<SliceObject*>(luaL_checkudata(L, idx, kSliceMeta));
    }
    // Pushes a new slice viewing nothing.
    static SliceObject& push(lua_State* L);
};

}  // namespace pb
