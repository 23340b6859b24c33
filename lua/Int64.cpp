#include "lua/Int64.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include <lua.hpp>

namespace lua {

namespace {

constexpr const char* kInt64 = "int64";
constexpr const char* kUInt64 = "uint64";
// The metatables are also kept under these addresses in the registry: every box made takes its
// metatable from there with one lookup of a pointer, instead of a lookup by name (string cache,
// compare, hash).
char kInt64Key = 0, kUInt64Key = 0;  // only their addresses are used

// One operand read as a mathematical integer (both kinds fit in 128 bits), or a float.
struct Operand {
    enum Kind { Signed, Unsigned, Integer, Float } kind;
    __int128 i = 0;
    double f = 0;
};

bool ReadOperand(lua_State* L, int idx, Operand& out) {
    if (auto* s = ToInt64Box(L, idx)) {
        out = {Operand::Signed, *s};
    } else if (auto* u = ToUInt64Box(L, idx)) {
        out = {Operand::Unsigned, static_cast<__int128>(*u)};
    } else if (lua_type(L, idx) == LUA_TNUMBER) {
        if (lua_isinteger(L, idx)) {
            out = {Operand::Integer, static_cast<__int128>(lua_tointeger(L, idx))};
        } else {
            out = {Operand::Float, 0, lua_tonumber(L, idx)};
        }
    } else {
        return false;
    }
    return true;
}

// Strict conversion of a number to an exact integer: floats must be integral and in range.
bool FloatToInt128(double d, __int128& out) {
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) >= 18446744073709551616.0) return false;
    out = static_cast<__int128>(d);
    return true;
}

template <class T>
bool FitsIn(__int128 v) {
    return v >= static_cast<__int128>(std::numeric_limits<T>::min()) &&
           v <= static_cast<__int128>(std::numeric_limits<T>::max());
}

// Parses decimal text (optional sign) or 0x hexadecimal into a 128-bit value.
bool ParseText(std::string_view s, __int128& out) {
    bool neg = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    uint64_t mag = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), mag, base);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = neg ? -static_cast<__int128>(mag) : static_cast<__int128>(mag);
    return true;
}

// Reads a constructor argument as an exact integer that fits T; raises otherwise.
template <class T>
T Construct(lua_State* L, int idx, const char* kind) {
    __int128 v = 0;
    bool ok = false;
    Operand op;
    if (lua_type(L, idx) == LUA_TSTRING) {
        size_t len;
        const char* s = lua_tolstring(L, idx, &len);
        ok = ParseText({s, len}, v);
        if (!ok) luaL_error(L, "%s: invalid text '%s'", kind, s);
    } else if (ReadOperand(L, idx, op)) {
        ok = op.kind == Operand::Float ? FloatToInt128(op.f, v) : (v = op.i, true);
        if (!ok) luaL_error(L, "%s: number has no integer representation", kind);
    } else if (lua_isnoneornil(L, idx)) {
        return 0;
    } else {
        luaL_error(L, "%s: number, string or 64-bit integer expected, got %s", kind, luaL_typename(L, idx));
    }
    if (!FitsIn<T>(v)) luaL_error(L, "%s: value out of range", kind);
    return static_cast<T>(v);
}

std::string ToText(__int128 v) {
    char buf[48];
    bool neg = v < 0;
    unsigned __int128 mag = neg ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(mag));
    return (neg ? "-" : "") + std::string(buf, end);
}

// Arithmetic on two operands of one kind (T); numbers are converted strictly to T.
template <class T>
T ArithOperand(lua_State* L, int idx, const char* kind) {
    Operand op;
    if (!ReadOperand(L, idx, op)) {
        luaL_error(L, "attempt to perform arithmetic on a %s value with %s", kind, luaL_typename(L, idx));
    }
    constexpr Operand::Kind own = std::is_signed_v<T> ? Operand::Signed : Operand::Unsigned;
    if ((op.kind == Operand::Signed || op.kind == Operand::Unsigned) && op.kind != own) {
        luaL_error(L, "cannot mix int64 and uint64 in arithmetic");
    }
    __int128 v = op.i;
    if (op.kind == Operand::Float && !FloatToInt128(op.f, v))
        luaL_error(L, "%s: number has no integer representation", kind);
    // Numbers wrap into T like any other arithmetic result.
    return static_cast<T>(static_cast<uint64_t>(static_cast<unsigned __int128>(v)));
}

template <class T>
void PushT(lua_State* L, T v) {
    if constexpr (std::is_signed_v<T>) {
        PushInt64(L, v);
    } else {
        PushUInt64(L, v);
    }
}

template <class T, int Op>
int Arith(lua_State* L) {
    const char* kind = std::is_signed_v<T> ? kInt64 : kUInt64;
    T a = ArithOperand<T>(L, 1, kind);
    T b = Op == 6 ? 0 : ArithOperand<T>(L, 2, kind);
    using U = uint64_t;
    T r = 0;
    switch (Op) {
        case 0:
            r = static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
            break;
        case 1:
            r = static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
            break;
        case 2:
            r = static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
            break;
        case 3:  // "/": truncating division
        case 4:  // "%": remainder with the dividend's sign
        case 5:  // "//": floor division
            if (b == 0) return luaL_error(L, "%s: division by zero", kind);
            if constexpr (std::is_signed_v<T>) {
                if (a == std::numeric_limits<T>::min() && b == -1) {
                    r = Op == 4 ? 0 : a;  // the one quotient that overflows wraps to itself
                    break;
                }
            }
            if (Op == 3) {
                r = a / b;
            } else if (Op == 4) {
                r = a % b;
            } else {
                r = a / b;
                if constexpr (std::is_signed_v<T>)
                    if (a % b != 0 && ((a < 0) != (b < 0))) --r;
            }
            break;
        case 6:
            r = static_cast<T>(U{0} - static_cast<U>(a));
            break;
    }
    PushT<T>(L, r);
    return 1;
}

// -1, 0, 1; 2 when unordered (NaN).
int Compare(lua_State* L) {
    Operand a, b;
    if (!ReadOperand(L, 1, a) || !ReadOperand(L, 2, b)) {
        return luaL_error(L, "attempt to compare %s with %s", luaL_typename(L, 1), luaL_typename(L, 2));
    }
    if (a.kind == Operand::Float || b.kind == Operand::Float) {
        long double x = a.kind == Operand::Float ? a.f : static_cast<long double>(a.i);
        long double y = b.kind == Operand::Float ? b.f : static_cast<long double>(b.i);
        if (std::isnan(x) || std::isnan(y)) return 2;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
}

int Eq(lua_State* L) {
    lua_pushboolean(L, Compare(L) == 0);
    return 1;
}
int Lt(lua_State* L) {
    lua_pushboolean(L, Compare(L) == -1);
    return 1;
}
int Le(lua_State* L) {
    int c = Compare(L);
    lua_pushboolean(L, c == -1 || c == 0);
    return 1;
}

int ToStringAt(lua_State* L, int idx) {
    Operand op;
    if (!ReadOperand(L, idx, op) || op.kind == Operand::Float) {
        return luaL_error(L, "64-bit integer expected, got %s", luaL_typename(L, idx));
    }
    std::string s = ToText(op.i);
    lua_pushlstring(L, s.data(), s.size());
    return 1;
}

int ToString(lua_State* L) {
    return ToStringAt(L, 1);
}

int Concat(lua_State* L) {
    for (int i = 1; i <= 2; ++i) {
        if (ToInt64Box(L, i) || ToUInt64Box(L, i)) {
            ToStringAt(L, i);
        } else {
            luaL_tolstring(L, i, nullptr);
        }
    }
    lua_concat(L, 2);
    return 1;
}

int ToNumber(lua_State* L) {
    if (auto* s = ToInt64Box(L, 1)) {
        lua_pushinteger(L, *s);
    } else if (auto* u = ToUInt64Box(L, 1)) {
        if (*u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            lua_pushinteger(L, static_cast<lua_Integer>(*u));
        } else {
            lua_pushnumber(L, static_cast<double>(*u));
        }
    } else if (lua_type(L, 1) == LUA_TNUMBER) {
        lua_pushvalue(L, 1);
    } else {
        return luaL_error(L, "64-bit integer expected, got %s", luaL_typename(L, 1));
    }
    return 1;
}

int Equals(lua_State* L) {
    Operand a, b;
    lua_pushboolean(L, ReadOperand(L, 1, a) && ReadOperand(L, 2, b) && Compare(L) == 0);
    return 1;
}

int NewInt64(lua_State* L) {
    PushInt64(L, Construct<int64_t>(L, 1, kInt64));
    return 1;
}
int NewUInt64(lua_State* L) {
    PushUInt64(L, Construct<uint64_t>(L, 1, kUInt64));
    return 1;
}

template <class T>
void MakeKind(lua_State* L, const char* name, const void* key, lua_CFunction ctor) {
    const luaL_Reg meta[] = {{"__add", Arith<T, 0>},
                             {"__sub", Arith<T, 1>},
                             {"__mul", Arith<T, 2>},
                             {"__div", Arith<T, 3>},
                             {"__mod", Arith<T, 4>},
                             {"__idiv", Arith<T, 5>},
                             {"__unm", Arith<T, 6>},
                             {"__eq", Eq},
                             {"__lt", Lt},
                             {"__le", Le},
                             {"__tostring", ToString},
                             {"__concat", Concat},
                             {nullptr, nullptr}};
    const luaL_Reg lib[] = {{"new", ctor},
                            {"tostring", ToString},
                            {"tonumber", ToNumber},
                            {"equals", Equals},
                            {nullptr, nullptr}};
    luaL_newmetatable(L, name);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
    luaL_setfuncs(L, meta, 0);
    luaL_newlib(L, lib);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "__index");  // x:tostring(), x:tonumber(), x:equals(y)
    lua_pushstring(L, name);
    lua_setfield(L, -3, "__name");
    lua_setglobal(L, name);
    lua_pop(L, 1);
}

}  // namespace

void PushInt64(lua_State* L, int64_t v) {
    auto* p = static_cast<int64_t*>(lua_newuserdata(L, sizeof(int64_t)));
    *p = v;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kInt64Key);
    lua_setmetatable(L, -2);
}

void PushUInt64(lua_State* L, uint64_t v) {
    auto* p = static_cast<uint64_t*>(lua_newuserdata(L, sizeof(uint64_t)));
    *p = v;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kUInt64Key);
    lua_setmetatable(L, -2);
}

void PushUnsigned64(lua_State* L, uint64_t v) {
    if (useUInt64Userdata) {
        PushUInt64(L, v);
    } else {
        PushInt64(L, static_cast<int64_t>(v));
    }
}

int64_t* ToInt64Box(lua_State* L, int idx) {
    return static_cast<int64_t*>(luaL_testudata(L, idx, kInt64));
}

uint64_t* ToUInt64Box(lua_State* L, int idx) {
    return static_cast<uint64_t*>(luaL_testudata(L, idx, kUInt64));
}

void OpenInt64(lua_State* L) {
    MakeKind<int64_t>(L, kInt64, &kInt64Key, NewInt64);
    MakeKind<uint64_t>(L, kUInt64, &kUInt64Key, NewUInt64);
}

}  // namespace lua
