#include "lua/Value.h"

#include <lua.hpp>

#include "lua/FunctionHandle.h"
#include "lua/Stack.h"
#include "lua/TableHandle.h"

namespace lua {

Value::Value(const FunctionHandle& f) : type_(f.IsEmpty() ? Type::Nil : Type::Function), h_(f) {}

Value::Value(const TableHandle& t) : type_(t.IsEmpty() ? Type::Nil : Type::Table), h_(t) {}

Value Value::FromStack(lua_State* L, int idx) {
    Value v;
    switch (lua_type(L, idx)) {
        case LUA_TNONE:
        case LUA_TNIL:
            break;
        case LUA_TBOOLEAN:
            v.type_ = Type::Boolean;
            v.b_ = lua_toboolean(L, idx);
            break;
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) {
                v.type_ = Type::Integer;
                v.i_ = lua_tointeger(L, idx);
            } else {
                v.type_ = Type::Number;
                v.n_ = lua_tonumber(L, idx);
            }
            break;
        case LUA_TSTRING: {
            size_t len;
            const char* s = lua_tolstring(L, idx, &len);
            v.type_ = Type::String;
            v.s_.assign(s, len);
            break;
        }
        case LUA_TTABLE:
            v.type_ = Type::Table;
            v.h_ = Handle(L, idx);
            break;
        case LUA_TFUNCTION:
            v.type_ = Type::Function;
            v.h_ = Handle(L, idx);
            break;
        default:
            v.type_ = Type::Other;
            v.h_ = Handle(L, idx);
            break;
    }
    return v;
}

void Value::Push(lua_State* L) const {
    switch (type_) {
        case Type::Nil:
            lua_pushnil(L);
            break;
        case Type::Boolean:
            lua_pushboolean(L, b_);
            break;
        case Type::Integer:
            lua_pushinteger(L, i_);
            break;
        case Type::Number:
            lua_pushnumber(L, n_);
            break;
        case Type::String:
            lua_pushlstring(L, s_.data(), s_.size());
            break;
        default:
            h_.Push(L);
            break;
    }
}

long long Value::AsInteger() const {
    if (type_ == Type::Integer) return i_;
    if (type_ == Type::Number) return detail::FloatToInteger<long long>(n_);
    return 0;
}

double Value::AsNumber() const {
    if (type_ == Type::Integer) return static_cast<double>(i_);
    return type_ == Type::Number ? n_ : 0;
}

const std::string& Value::AsString() const {
    static const std::string empty;
    return type_ == Type::String ? s_ : empty;
}

FunctionHandle Value::AsFunction() const {
    return type_ == Type::Function ? FunctionHandle(h_) : FunctionHandle();
}

TableHandle Value::AsTable() const {
    return type_ == Type::Table ? TableHandle(h_) : TableHandle();
}

bool Value::operator==(const Value& o) const {
    if (IsNumber() && o.IsNumber()) {
        if (type_ == Type::Integer && o.type_ == Type::Integer) return i_ == o.i_;
        return AsNumber() == o.AsNumber();
    }
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Nil:
            return true;
        case Type::Boolean:
            return b_ == o.b_;
        case Type::String:
            return s_ == o.s_;
        default:
            return h_.SameValue(o.h_);
    }
}

}  // namespace lua
