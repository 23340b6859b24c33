// A counted handle to a script table. Field access is raw (no metamethods run), so reading a table
// from C++ never runs script code and never raises. Dead handles read defaults and ignore writes.
// Main thread only, except copying and dropping.
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "lua/FunctionHandle.h"
#include "lua/Handle.h"
#include "lua/StackFwd.h"
#include "lua/Value.h"

namespace lua {

class TableHandle : public Handle {
public:
    TableHandle() = default;
    // References the table at idx; anything else gives an empty handle.
    TableHandle(lua_State* L, int idx);
    explicit TableHandle(Handle h);

    // The field converted to T, or nullopt when absent or of another type.
    template <class T = Value, class K>
    std::optional<T> TryGet(const K& key) const;
    template <class T = Value, class K>
    T Get(const K& key, T fallback = T{}) const {
        auto v = TryGet<T>(key);
        return v ? std::move(*v) : std::move(fallback);
    }
    template <class K, class V>
    void Set(const K& key, const V& value) const;

    FunctionHandle GetFunction(std::string_view name) const;
    TableHandle GetTable(std::string_view name) const;
    // Calls the function in field `name` with the arguments (a missing field does nothing).
    template <class... A>
    void CallMember(std::string_view name, const A&... args) const {
        GetFunction(name).Call(args...);
    }
    // Raw length of the sequence part.
    int Length() const;
    // Every key and value, in the table's traversal order.
    std::vector<std::pair<Value, Value>> Pairs() const;
};

}  // namespace lua

#include "lua/Stack.h"

namespace lua {

template <class T, class K>
std::optional<T> TableHandle::TryGet(const K& key) const {
    using D = std::remove_cvref_t<T>;
    lua_State* L = this->L();
    if (!L) return std::nullopt;
    detail::TopGuard guard{L, lua_gettop(L)};
    Handle::Push(L);
    Stack<std::decay_t<K>>::Push(L, key);
    lua_rawget(L, -2);
    if constexpr (!std::is_same_v<D, Value>) {
        if (lua_isnil(L, -1) || !Stack<D>::Is(L, -1)) return std::nullopt;
    }
    return Stack<D>::Get(L, -1);
}

template <class K, class V>
void TableHandle::Set(const K& key, const V& value) const {
    lua_State* L = this->L();
    if (!L) return;
    detail::TopGuard guard{L, lua_gettop(L)};
    Handle::Push(L);
    Stack<std::decay_t<K>>::Push(L, key);
    Stack<std::decay_t<V>>::Push(L, value);
    lua_rawset(L, -3);
}

}  // namespace lua
