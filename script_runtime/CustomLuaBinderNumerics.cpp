// The script surface of System.Numerics.BigInteger: construction, parsing, the static operations and
// the arithmetic and comparison operators. Every operand may be a BigInteger, a script number
// (floats truncated toward zero), an int64 or uint64 box or a decimal text, as the platform's
// implicit conversions allow.
#include <string>

#include "lua/Binding.h"
#include "lua/Int64.h"
#include "script_runtime/BigInteger.h"
#include "script_runtime/CustomLuaBinder.h"

namespace {

using System::Numerics::BigInteger;

BigInteger ToBig(lua_State* L, int idx) {
    if (lua::Stack<BigInteger*>::Is(L, idx))
        if (BigInteger* b = lua::Stack<BigInteger*>::Get(L, idx)) return *b;
    switch (lua_type(L, idx)) {
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return BigInteger(static_cast<int64_t>(lua_tointeger(L, idx)));
            return BigInteger::FromDouble(lua_tonumber(L, idx));
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, idx, &len);
            return BigInteger::Parse(std::string_view(s, len));
        }
        case LUA_TUSERDATA:
            if (int64_t* v = lua::ToInt64Box(L, idx)) return BigInteger(*v);
            if (uint64_t* v = lua::ToUInt64Box(L, idx)) return BigInteger(*v);
            break;
        default:
            break;
    }
    lua::ArgError(L, idx, "BigInteger, number or integer text");
}

// Runs `body`; a C++ failure becomes a script error once the body's objects are gone.
template <class F>
int Guard(lua_State* L, F&& body) {
    std::string error;
    try {
        return body();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return luaL_error(L, "%s", error.c_str());
}

template <BigInteger (*Op)(const BigInteger&, const BigInteger&)>
int Binary(lua_State* L) {
    return Guard(L, [L] {
        BigInteger r = Op(ToBig(L, 1), ToBig(L, 2));
        lua::Stack<BigInteger>::Push(L, r);
        return 1;
    });
}

template <BigInteger (*Op)(const BigInteger&)>
int Unary(lua_State* L) {
    return Guard(L, [L] {
        BigInteger r = Op(ToBig(L, 1));
        lua::Stack<BigInteger>::Push(L, r);
        return 1;
    });
}

int NewRaw(lua_State* L) {
    return Guard(L, [L] {
        BigInteger r = lua_gettop(L) == 0 || lua_isnil(L, 1) ? BigInteger() : ToBig(L, 1);
        lua::Stack<BigInteger>::Push(L, r);
        return 1;
    });
}

int PowRaw(lua_State* L) {
    return Guard(L, [L] {
        BigInteger r = BigInteger::Pow(ToBig(L, 1), static_cast<int>(luaL_checkinteger(L, 2)));
        lua::Stack<BigInteger>::Push(L, r);
        return 1;
    });
}

int CompareRaw(lua_State* L) {
    return Guard(L, [L] {
        lua_pushinteger(L, BigInteger::Compare(ToBig(L, 1), ToBig(L, 2)));
        return 1;
    });
}

template <bool (*Test)(int)>
int Relation(lua_State* L) {
    return Guard(L, [L] {
        lua_pushboolean(L, Test(BigInteger::Compare(ToBig(L, 1), ToBig(L, 2))));
        return 1;
    });
}

bool IsEqual(int c) {
    return c == 0;
}
bool IsLess(int c) {
    return c < 0;
}
bool IsLessOrEqual(int c) {
    return c <= 0;
}

int ToStringRaw(lua_State* L) {
    return Guard(L, [L] {
        std::string text = ToBig(L, 1).ToString();
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    });
}

void SetMeta(lua_State* L, const lua::ClassInfo* cls, const char* name, lua_CFunction fn) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
    lua_pushcfunction(L, fn);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

}  // namespace

void CustomLuaBinder::BindBigInteger(lua::Registry& reg) {
    auto cls = reg.Class<BigInteger>("System.Numerics.BigInteger")
                   .RawStaticMethod("New", &NewRaw)
                   .StaticMethod("Parse", [](const std::string& text) { return BigInteger::Parse(text); })
                   .StaticProperty("Zero", [] { return BigInteger(); })
                   .StaticProperty("One", [] { return BigInteger(int64_t{1}); })
                   .StaticProperty("MinusOne", [] { return BigInteger(int64_t{-1}); })
                   .RawStaticMethod("Add", &Binary<&BigInteger::Add>)
                   .RawStaticMethod("Subtract", &Binary<&BigInteger::Subtract>)
                   .RawStaticMethod("Multiply", &Binary<&BigInteger::Multiply>)
                   .RawStaticMethod("Divide", &Binary<&BigInteger::Divide>)
                   .RawStaticMethod("Remainder", &Binary<&BigInteger::Remainder>)
                   .RawStaticMethod("Max", &Binary<&BigInteger::Max>)
                   .RawStaticMethod("Min", &Binary<&BigInteger::Min>)
                   .RawStaticMethod("Negate", &Unary<&BigInteger::Negate>)
                   .RawStaticMethod("Abs", &Unary<&BigInteger::Abs>)
                   .RawStaticMethod("Pow", &PowRaw)
                   .RawStaticMethod("Compare", &CompareRaw)
                   .RawStaticMethod("Equals", &Relation<&IsEqual>)
                   .Method("ToString", &BigInteger::ToString)
                   .Property("Sign", &BigInteger::Sign)
                   .Property("IsZero", &BigInteger::IsZero)
                   .Property("IsOne", &BigInteger::IsOne)
                   .Property("IsEven", &BigInteger::IsEven);
    lua_State* L = reg.L();
    const lua::ClassInfo* info = cls.info();
    SetMeta(L, info, "__add", &Binary<&BigInteger::Add>);
    SetMeta(L, info, "__sub", &Binary<&BigInteger::Subtract>);
    SetMeta(L, info, "__mul", &Binary<&BigInteger::Multiply>);
    SetMeta(L, info, "__div", &Binary<&BigInteger::Divide>);
    SetMeta(L, info, "__idiv", &Binary<&BigInteger::Divide>);
    SetMeta(L, info, "__mod", &Binary<&BigInteger::Remainder>);
    SetMeta(L, info, "__unm", &Unary<&BigInteger::Negate>);
    SetMeta(L, info, "__eq", &Relation<&IsEqual>);
    SetMeta(L, info, "__lt", &Relation<&IsLess>);
    SetMeta(L, info, "__le", &Relation<&IsLessOrEqual>);
    SetMeta(L, info, "__tostring", &ToStringRaw);
}
