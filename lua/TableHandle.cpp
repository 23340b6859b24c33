#include "lua/TableHandle.h"

namespace lua {

TableHandle::TableHandle(lua_State* L, int idx) : Handle(lua_istable(L, idx) ? Handle(L, idx) : Handle()) {}

TableHandle::TableHandle(Handle h) : Handle(std::move(h)) {}

FunctionHandle TableHandle::GetFunction(std::string_view name) const {
    lua_State* L = this->L();
    if (!L) return {};
    detail::TopGuard guard{L, lua_gettop(L)};
    Handle::Push(L);
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, -2);
    return FunctionHandle(L, -1);
}

TableHandle TableHandle::GetTable(std::string_view name) const {
    lua_State* L = this->L();
    if (!L) return {};
    detail::TopGuard guard{L, lua_gettop(L)};
    Handle::Push(L);
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, -2);
    return TableHandle(L, -1);
}

int TableHandle::Length() const {
    lua_State* L = this->L();
    if (!L) return 0;
    Handle::Push(L);
    int n = static_cast<int>(lua_rawlen(L, -1));
    lua_pop(L, 1);
    return n;
}

std::vector<std::pair<Value, Value>> TableHandle::Pairs() const {
    std::vector<std::pair<Value, Value>> out;
    lua_State* L = this->L();
    if (!L) return out;
    detail::TopGuard guard{L, lua_gettop(L)};
    Handle::Push(L);
    int t = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, t)) {
        out.emplace_back(Value::FromStack(L, -2), Value::FromStack(L, -1));
        lua_pop(L, 1);
    }
    return out;
}

TableHandle Stack<TableHandle>::Get(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return {};
    if (!lua_istable(L, idx)) ArgError(L, idx, "table");
    return TableHandle(L, idx);
}

void Stack<TableHandle>::Push(lua_State* L, const TableHandle& h) {
    h.Push(L);
}

}  // namespace lua
