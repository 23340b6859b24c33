#include "lua/ByteArray.h"

#include <new>

#include <lua.hpp>

#include "lua/State.h"

namespace lua {

namespace {

constexpr const char* kMeta = "ByteArray";

struct ByteBox {
    std::shared_ptr<std::vector<uint8_t>> data;
};

ByteBox* ToByteBox(lua_State* L, int idx) {
    return static_cast<ByteBox*>(luaL_testudata(L, idx, kMeta));
}

std::vector<uint8_t>& CheckBytes(lua_State* L, int idx) {
    ByteBox* b = ToByteBox(L, idx);
    if (!b || !b->data) luaL_error(L, "ByteArray expected, got %s", luaL_typename(L, idx));
    return *b->data;
}

// Index from 1; raises for anything outside 1..size.
size_t CheckIndex(lua_State* L, const std::vector<uint8_t>& v, int idx) {
    int isnum = 0;
    lua_Integer i = lua_tointegerx(L, idx, &isnum);
    if (!isnum || lua_type(L, idx) != LUA_TNUMBER || i < 1 || static_cast<uint64_t>(i) > v.size()) {
        luaL_error(L, "ByteArray index out of range (1..%d)", static_cast<int>(v.size()));
    }
    return static_cast<size_t>(i - 1);
}

int Index(lua_State* L) {
    auto& v = CheckBytes(L, 1);
    if (lua_type(L, 2) == LUA_TSTRING) {
        std::string_view key = lua_tostring(L, 2);
        if (key == "Length") {
            lua_pushinteger(L, static_cast<lua_Integer>(v.size()));
            return 1;
        }
        luaL_getmetatable(L, kMeta);
        lua_getfield(L, -1, "methods");
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        return 1;
    }
    lua_pushinteger(L, v[CheckIndex(L, v, 2)]);
    return 1;
}

int NewIndex(lua_State* L) {
    auto& v = CheckBytes(L, 1);
    size_t i = CheckIndex(L, v, 2);
    int isnum = 0;
    lua_Integer b = lua_tointegerx(L, 3, &isnum);
    if (!isnum || lua_type(L, 3) != LUA_TNUMBER || b < 0 || b > 255)
        return luaL_error(L, "ByteArray value must be 0..255");
    v[i] = static_cast<uint8_t>(b);
    return 0;
}

int Len(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(CheckBytes(L, 1).size()));
    return 1;
}

int Gc(lua_State* L) {
    if (ByteBox* b = ToByteBox(L, 1)) {
        // Released in the object-release step, like every other buffer the scripts held.
        if (State* s = State::From(L)) {
            try {
                s->data().released.push_back({nullptr, std::move(b->data)});
            } catch (...) {
            }
        }
        b->data.reset();
    }
    return 0;
}

int ToStringMeta(lua_State* L) {
    ByteBox* b = ToByteBox(L, 1);
    lua_pushfstring(L, "ByteArray(%d)", b && b->data ? static_cast<int>(b->data->size()) : 0);
    return 1;
}

// b:AsString([i [, j]]): the bytes i..j (1-based, inclusive, negative from the end) as a string.
int AsString(lua_State* L) {
    auto& v = CheckBytes(L, 1);
    lua_Integer n = static_cast<lua_Integer>(v.size());
    lua_Integer i = luaL_optinteger(L, 2, 1), j = luaL_optinteger(L, 3, -1);
    if (i < 0) i = n + i + 1;
    if (j < 0) j = n + j + 1;
    if (i < 1) i = 1;
    if (j > n) j = n;
    if (i > j) {
        lua_pushliteral(L, "");
    } else {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()) + (i - 1), static_cast<size_t>(j - i + 1));
    }
    return 1;
}

// ByteArray.New(size) (zeroed) or ByteArray.New(string) (a copy).
int New(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING) {
        size_t len;
        const char* s = lua_tolstring(L, 1, &len);
        ByteArray::Push(L, ByteArray(std::string_view(s, len)));
        return 1;
    }
    lua_Integer n = luaL_checkinteger(L, 1);
    if (n < 0 || n > (lua_Integer{1} << 31)) return luaL_error(L, "ByteArray size out of range");
    ByteArray::Push(L, ByteArray(static_cast<size_t>(n)));
    return 1;
}

}  // namespace

void ByteArray::Push(lua_State* L, const ByteArray& a) {
    if (!a.data_) {
        lua_pushnil(L);
        return;
    }
    // One userdata per buffer while scripts hold it (weak identity cache of the State).
    StateData& sd = State::From(L)->data();
    lua_rawgeti(L, LUA_REGISTRYINDEX, sd.cache);
    lua_pushlightuserdata(L, a.data_.get());
    if (lua_rawget(L, -2) == LUA_TUSERDATA) {
        ByteBox* b = ToByteBox(L, -1);
        if (b && b->data == a.data_) {
            lua_remove(L, -2);
            return;
        }
    }
    lua_pop(L, 1);
    auto* b = new (lua_newuserdata(L, sizeof(ByteBox))) ByteBox{a.data_};
    (void)b;
    luaL_setmetatable(L, kMeta);
    lua_pushlightuserdata(L, a.data_.get());
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

bool ByteArray::IsByteArray(lua_State* L, int idx) {
    ByteBox* b = ToByteBox(L, idx);
    return b && b->data;
}

std::optional<ByteArray> ByteArray::From(lua_State* L, int idx) {
    if (ByteBox* b = ToByteBox(L, idx)) return b->data ? std::optional(ByteArray(b->data)) : std::nullopt;
    if (lua_type(L, idx) == LUA_TSTRING) {
        size_t len;
        const char* s = lua_tolstring(L, idx, &len);
        return ByteArray(std::string_view(s, len));
    }
    if (lua_isnoneornil(L, idx)) return ByteArray();
    return std::nullopt;
}

std::optional<std::span<const uint8_t>> ByteArray::ViewAt(lua_State* L, int idx) {
    if (ByteBox* b = ToByteBox(L, idx)) {
        if (!b->data) return std::nullopt;
        return std::span<const uint8_t>(*b->data);
    }
    if (lua_type(L, idx) == LUA_TSTRING) {
        size_t len;
        const char* s = lua_tolstring(L, idx, &len);
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s), len);
    }
    return std::nullopt;
}

void ByteArray::Open(lua_State* L) {
    const luaL_Reg meta[] = {{"__index", Index}, {"__newindex", NewIndex},     {"__len", Len},
                             {"__gc", Gc},       {"__tostring", ToStringMeta}, {nullptr, nullptr}};
    luaL_newmetatable(L, kMeta);
    luaL_setfuncs(L, meta, 0);
    lua_newtable(L);
    lua_pushcfunction(L, AsString);
    lua_setfield(L, -2, "AsString");
    lua_pushcfunction(L, AsString);  // the older name, kept for scripts written against it
    lua_setfield(L, -2, "ToLuaString");
    lua_setfield(L, -2, "methods");
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushcfunction(L, New);
    lua_setfield(L, -2, "New");
    lua_setglobal(L, kMeta);
}

}  // namespace lua
