#include "lua/modules/pb/LuaInterop.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "lua/modules/pb/BufferObject.h"
#include "lua/modules/pb/SliceObject.h"

namespace pb {

bool toBytes(lua_State* L, int idx, std::string_view& out) {
    if (lua_type(L, idx) == LUA_TSTRING) {
        size_t n = 0;
        const char* s = lua_tolstring(L, idx, &n);
        out = std::string_view(s, n);
        return true;
    }
    if (auto* b = BufferObject::test(L, idx)) {
        out = b->writer.view();
        return true;
    }
    if (auto* s = SliceObject::test(L, idx)) {
        out = std::string_view(s->base + s->view.pos, s->view.end - s->view.pos);
        return true;
    }
    return false;
}

std::string_view checkBytes(lua_State* L, int arg) {
    std::string_view out;
    if (!toBytes(L, arg, out))
        luaL_argerror(L, arg,
                      lua_pushfstring(L, "string/buffer/slice expected, got %s", luaL_typename(L, arg)));
    return out;
}

std::string_view pushAnchoredBytes(lua_State* L, int arg) {
    const std::string_view bytes = checkBytes(L, arg);
    if (BufferObject::test(L, arg)) {
        lua_pushlstring(L, bytes.data(), bytes.size());
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        return std::string_view(s, n);
    }
    if (SliceObject::test(L, arg))
        lua_getuservalue(L, arg);
    else
        lua_pushvalue(L, arg);
    return bytes;
}

bool parseInteger(std::string_view t, uint64_t& out) {
    size_t i = 0;
    bool negative = false;
    auto sign = [&] {
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
            if (t[i] == '-') negative = !negative;
            ++i;
        }
    };
    sign();
    if (i < t.size() && t[i] == '#') {
        ++i;
        sign();
    }
    if (i >= t.size()) return false;
    uint64_t v = 0;
    if (t.size() - i > 2 && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        i += 2;
        for (; i < t.size(); ++i) {
            const char c = t[i];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            if (v >> 60) return false;
            v = v << 4 | static_cast<uint64_t>(d);
        }
    } else {
        for (; i < t.size(); ++i) {
            const char c = t[i];
            if (c < '0' || c > '9') return false;
            const auto d = static_cast<uint64_t>(c - '0');
            if (v > (UINT64_MAX - d) / 10) return false;
            v = v * 10 + d;
        }
    }
    out = negative ? 0 - v : v;
    return true;
}

namespace {
bool floatToInteger(lua_Number d, uint64_t& out) {
    // [-2^63, 2^63): the range a Lua integer holds.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::floor(d) != d) return false;
    out = static_cast<uint64_t>(static_cast<int64_t>(d));
    return true;
}
}  // namespace

bool toInteger(lua_State* L, int idx, uint64_t& out) {
    switch (lua_type(L, idx)) {
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) {
                out = static_cast<uint64_t>(lua_tointeger(L, idx));
                return true;
            }
            return floatToInteger(lua_tonumber(L, idx), out);
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            if (parseInteger(std::string_view(s, n), out)) return true;
            const size_t used = lua_stringtonumber(L, s);
            if (used == 0) return false;
            bool ok = used == n + 1;  // an embedded zero ends the text early
            if (ok && lua_isinteger(L, -1))
                out = static_cast<uint64_t>(lua_tointeger(L, -1));
            else if (ok)
                ok = floatToInteger(lua_tonumber(L, -1), out);
            lua_pop(L, 1);
            return ok;
        }
        default:
            return false;
    }
}

uint64_t checkInteger(lua_State* L, int arg) {
    uint64_t v = 0;
    if (toInteger(L, arg, v)) return v;
    const int t = lua_type(L, arg);
    if (t == LUA_TNUMBER || t == LUA_TSTRING) {
        lua_pushvalue(L, arg);
        const char* text = lua_tostring(L, -1);
        luaL_argerror(L, arg, lua_pushfstring(L, "integer format error: '%s'", text));
    }
    luaL_argerror(L, arg, lua_pushfstring(L, "number/'#number' expected, got %s", luaL_typename(L, arg)));
    return 0;
}

void pushInt64(lua_State* L, uint64_t v, bool isSigned, Int64Mode mode) {
    if (mode != Int64Mode::Number) {
        const auto s = static_cast<int64_t>(v);
        const bool fits =
            isSigned ? (s >= INT32_MIN && s <= static_cast<int64_t>(UINT32_MAX)) : v <= UINT32_MAX;
        if (!fits) {
            char buf[32];
            if (mode == Int64Mode::String) {
                if (isSigned)
                    std::snprintf(buf, sizeof buf, "#%" PRId64, s);
                else
                    std::snprintf(buf, sizeof buf, "#%" PRIu64, v);
            } else if (isSigned && s < 0) {
                std::snprintf(buf, sizeof buf, "#-0x%" PRIx64, 0 - v);
            } else {
                std::snprintf(buf, sizeof buf, "#0x%" PRIx64, v);
            }
            lua_pushstring(L, buf);
            return;
        }
    }
    lua_pushinteger(L, static_cast<lua_Integer>(v));
}

void pushHex(lua_State* L, std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<uint8_t>(bytes[i]);
        if (i) luaL_addchar(&b, ' ');
        luaL_addchar(&b, kDigits[c >> 4]);
        luaL_addchar(&b, kDigits[c & 15]);
    }
    luaL_pushresult(&b);
}

void pushFromHex(lua_State* L, std::string_view text) {
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    int high = -1;
    for (const char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            continue;
        if (high < 0) {
            high = d;
        } else {
            luaL_addchar(&b, static_cast<char>(high << 4 | d));
            high = -1;
        }
    }
    luaL_pushresult(&b);
}

void rangeArgs(lua_State* L, int argI, int argJ, size_t len, size_t& begin, size_t& end,
               lua_Integer defaultI) {
    auto relative = [len](lua_Integer p) -> lua_Integer {
        if (p >= 0) return p;
        if (static_cast<size_t>(0 - static_cast<lua_Unsigned>(p)) > len) return 0;
        return static_cast<lua_Integer>(len) + p + 1;
    };
    lua_Integer i = relative(argI ? luaL_optinteger(L, argI, defaultI) : defaultI);
    lua_Integer j = relative(argJ ? luaL_optinteger(L, argJ, -1) : -1);
    if (i < 1) i = 1;
    if (j > static_cast<lua_Integer>(len)) j = static_cast<lua_Integer>(len);
    if (i > j) {
        begin = end = 0;
        return;
    }
    begin = static_cast<size_t>(i - 1);
    end = static_cast<size_t>(j);
}

}  // namespace pb
