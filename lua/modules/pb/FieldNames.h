// FieldNames: the Lua strings of field names, made once per "pb.State" and kept in an array in the
// state's user value, at a slot each field remembers. Pushing a name is then an array read instead of
// hashing and interning the text again, which was a large part of the per-field cost of the codecs.
#pragma once

#include "lua.hpp"
#include "lua/modules/pb/Schema.h"

namespace pb {

class FieldNames {
public:
    // `state` is the absolute stack index of the "pb.State" userdata that owns `schema`; the name
    // array is pushed and stays on the stack.
    FieldNames(lua_State* L, Schema& schema, int state) : L_(L), schema_(schema) {
        lua_getuservalue(L, state);
        table_ = lua_gettop(L);
    }

    void push(const Field& f) {
        if (f.nameSlot == 0) assign(f);
        lua_rawgeti(L_, table_, f.nameSlot);
    }

private:
    void assign(const Field& f) {
        f.nameSlot = schema_.newNameSlot();
        lua_pushlstring(L_, f.name.data(), f.name.size());
        lua_rawseti(L_, table_, f.nameSlot);
    }

    lua_State* L_;
    Schema& schema_;
    int table_;
};

}  // namespace pb
