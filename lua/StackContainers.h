// Value traits for byte arrays and containers: ByteArray, std::vector<uint8_t> and
// std::span<const uint8_t> take a byte-array userdata or a Lua string (a string is copied into a new
// array where an array is kept); std::vector, std::map, std::unordered_map cross as fresh tables,
// copied both ways; std::optional is the value or nil. Included by lua/Stack.h.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

#include "lua/ByteArray.h"
#include "lua/Objects.h"
#include "lua/StackFwd.h"

namespace lua {

// ---- bytes --------------------------------------------------------------------------------------

template <>
struct Stack<ByteArray> {
    static constexpr const char* kName = "ByteArray";
    static bool Is(lua_State* L, int idx) {
        return ByteArray::IsByteArray(L, idx) || lua_type(L, idx) == LUA_TSTRING || lua_isnoneornil(L, idx);
    }
    static ByteArray Get(lua_State* L, int idx) {
        auto a = ByteArray::From(L, idx);
        if (!a) ArgError(L, idx, "ByteArray or string");
        return std::move(*a);
    }
    static void Push(lua_State* L, const ByteArray& a) { ByteArray::Push(L, a); }
};

template <>
struct Stack<std::vector<uint8_t>> {
    static constexpr const char* kName = "ByteArray";
    static bool Is(lua_State* L, int idx) { return Stack<ByteArray>::Is(L, idx); }
    static std::vector<uint8_t> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return {};
        auto v = ByteArray::ViewAt(L, idx);
        if (!v) ArgError(L, idx, "ByteArray or string");
        return {v->begin(), v->end()};
    }
    static void Push(lua_State* L, const std::vector<uint8_t>& v) { ByteArray::Push(L, ByteArray(v)); }
};

template <>
struct Stack<std::span<const uint8_t>> {
    static constexpr const char* kName = "ByteArray";
    static bool Is(lua_State* L, int idx) { return Stack<ByteArray>::Is(L, idx); }
    // A view of the argument's own bytes, valid during the call.
    static std::span<const uint8_t> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return {};
        auto v = ByteArray::ViewAt(L, idx);
        if (!v) ArgError(L, idx, "ByteArray or string");
        return *v;
    }
    static void Push(lua_State* L, std::span<const uint8_t> v) {
        ByteArray::Push(L, ByteArray(std::vector<uint8_t>(v.begin(), v.end())));
    }
};

// ---- containers (copied as tables) --------------------------------------------------------------

template <class T>
struct Stack<std::vector<T>> {
    static constexpr const char* kName = "table";
    static bool Is(lua_State* L, int idx) { return lua_istable(L, idx) || lua_isnoneornil(L, idx); }
    static std::vector<T> Get(lua_State* L, int idx) {
        std::vector<T> out;
        if (lua_isnoneornil(L, idx)) return out;
        if (!lua_istable(L, idx)) ArgError(L, idx, "table");
        idx = lua_absindex(L, idx);
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
        out.reserve(static_cast<size_t>(n));
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, i);
            if (!Stack<T>::Is(L, -1)) {
                luaL_error(L, "bad element #%d of a list (%s expected, got %s)", static_cast<int>(i),
                           Stack<T>::kName, luaL_typename(L, -1));
            }
            out.push_back(Stack<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (size_t i = 0; i < v.size(); ++i) {
            Stack<T>::Push(L, v[i]);
            lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
        }
    }
};

namespace detail {
template <class M>
struct MapStack {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static constexpr const char* kName = "table";
    static bool Is(lua_State* L, int idx) { return lua_istable(L, idx) || lua_isnoneornil(L, idx); }
    static M Get(lua_State* L, int idx) {
        M out;
        if (lua_isnoneornil(L, idx)) return out;
        if (!lua_istable(L, idx)) ArgError(L, idx, "table");
        idx = lua_absindex(L, idx);
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            if (!Stack<K>::Is(L, -2) || !Stack<V>::Is(L, -1)) {
                luaL_error(L, "bad entry of a map (%s key and %s value expected, got %s and %s)",
                           Stack<K>::kName, Stack<V>::kName, luaL_typename(L, -2), luaL_typename(L, -1));
            }
            out.emplace(Stack<K>::Get(L, -2), Stack<V>::Get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, const M& m) {
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [k, v] : m) {
            Stack<K>::Push(L, k);
            Stack<V>::Push(L, v);
            lua_rawset(L, -3);
        }
    }
};
}  // namespace detail

template <class K, class V, class C, class A>
struct Stack<std::map<K, V, C, A>> : detail::MapStack<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Stack<std::unordered_map<K, V, H, E, A>> : detail::MapStack<std::unordered_map<K, V, H, E, A>> {};

template <class T>
struct Stack<std::optional<T>> {
    static constexpr const char* kName = Stack<T>::kName;
    static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || Stack<T>::Is(L, idx); }
    static std::optional<T> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return std::nullopt;
        return Stack<T>::Get(L, idx);
    }
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v) {
            Stack<T>::Push(L, *v);
        } else {
            lua_pushnil(L);
        }
    }
};

}  // namespace lua
