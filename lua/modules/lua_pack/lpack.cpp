// Layer: lua/modules. Both directions walk the format left to right; an endianness mark applies to the
// codes after it. unpack never raises for short data: it stops at the first item that does not fit
// whole and reports the position where that item starts, so a caller reading a stream can resume
// there once more data has arrived.
//
// Errors are raised only while the locals are trivially destructible (the output is a luaL_Buffer on
// the Lua stack).
#include "lua/modules/lua_pack/lpack.h"

#include <lua.hpp>

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr bool kNativeLittle = std::endian::native == std::endian::little;

bool isEndianMark(char c, bool& little) {
    switch (c) {
        case '<':
            little = true;
            return true;
        case '>':
            little = false;
            return true;
        case '=':
            little = kNativeLittle;
            return true;
        default:
            return false;
    }
}

// Spaces and commas only separate codes for the reader ("i, i" is "ii").
bool isSeparator(char c) {
    return c == ' ' || c == ',';
}

// Repeat count after a code; 1 when absent.
size_t readCount(lua_State* L, int fmtArg, const char*& fmt) {
    if (!std::isdigit(static_cast<unsigned char>(*fmt))) return 1;
    size_t n = 0;
    do {
        n = n * 10 + static_cast<size_t>(*fmt++ - '0');
        if (n > INT_MAX) luaL_argerror(L, fmtArg, "repeat count too large");
    } while (std::isdigit(static_cast<unsigned char>(*fmt)));
    return n;
}

// Byte size and signedness of a numeric code; size 0 for codes that are not numbers.
struct NumberCode {
    size_t size = 0;
    bool isSigned = false;
    bool isFloat = false;
};

NumberCode numberCode(char c) {
    switch (c) {
        case 'c':
            return {1, true, false};
        case 'C':
        case 'b':
            return {1, false, false};
        case 'h':
        case 's':
            return {sizeof(short), true, false};
        case 'H':
        case 'S':
            return {sizeof(short), false, false};
        case 'i':
            return {sizeof(int), true, false};
        case 'I':
            return {sizeof(int), false, false};
        case 'l':
            return {sizeof(long), true, false};
        case 'L':
            return {sizeof(long), false, false};
        case 'f':
            return {sizeof(float), true, true};
        case 'd':
        case 'n':
            return {sizeof(double), true, true};
        default:
            return {};
    }
}

// Length prefix width of a counted string code; 0 for codes that are not counted strings.
size_t prefixSize(char c) {
    switch (c) {
        case 'p':
            return 1;
        case 'P':
            return 2;
        case 'a':
            return sizeof(size_t);
        default:
            return 0;
    }
}

[[noreturn]] void badCode(lua_State* L, int fmtArg, char c) {
    luaL_argerror(L, fmtArg, lua_pushfstring(L, "bad code '%c'", c));
    std::abort();  // not reached: luaL_argerror raises
}

void putBytes(luaL_Buffer* b, uint64_t v, size_t size, bool little) {
    char* out = luaL_prepbuffsize(b, size);
    for (size_t i = 0; i < size; ++i) out[little ? i : size - 1 - i] = static_cast<char>(v >> (8 * i));
    luaL_addsize(b, size);
}

uint64_t getBytes(const char* in, size_t size, bool little) {
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) {
        v |= uint64_t(static_cast<unsigned char>(in[little ? i : size - 1 - i])) << (8 * i);
    }
    return v;
}

// Integers as they are; other numbers truncated toward zero like the library's C casts.
lua_Integer checkIntegral(lua_State* L, int arg) {
    int isnum = 0;
    const lua_Integer v = lua_tointegerx(L, arg, &isnum);
    if (isnum) return v;
    const lua_Number n = std::trunc(luaL_checknumber(L, arg));
    if (!(n >= -0x1p63 && n < 0x1p64)) luaL_argerror(L, arg, "number has no integer representation");
    if (n < 0x1p63) return static_cast<lua_Integer>(n);
    return static_cast<lua_Integer>(static_cast<uint64_t>(n));
}

void packNumber(lua_State* L, luaL_Buffer* b, const NumberCode& code, int arg, bool little) {
    uint64_t bits = 0;
    if (!code.isFloat) {
        bits = static_cast<uint64_t>(checkIntegral(L, arg));
    } else if (code.size == sizeof(float)) {
        const float f = static_cast<float>(luaL_checknumber(L, arg));
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        bits = u;
    } else {
        const double d = static_cast<double>(luaL_checknumber(L, arg));
        std::memcpy(&bits, &d, sizeof bits);
    }
    putBytes(b, bits, code.size, little);
}

void pushNumber(lua_State* L, const char* in, const NumberCode& code, bool little) {
    const uint64_t bits = getBytes(in, code.size, little);
    if (code.isFloat && code.size == sizeof(float)) {
        const auto u = static_cast<uint32_t>(bits);
        float f;
        std::memcpy(&f, &u, sizeof f);
        lua_pushnumber(L, f);
    } else if (code.isFloat) {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        lua_pushnumber(L, d);
    } else if (code.isSigned && code.size < 8) {
        const uint64_t sign = uint64_t(1) << (code.size * 8 - 1);
        lua_pushinteger(L, static_cast<lua_Integer>((bits ^ sign) - sign));
    } else {
        lua_pushinteger(L, static_cast<lua_Integer>(bits));
    }
}

void packString(lua_State* L, luaL_Buffer* b, char c, int arg, bool little) {
    size_t len = 0;
    const char* s = luaL_checklstring(L, arg, &len);
    if (c == 'z') {
        luaL_argcheck(L, std::strlen(s) == len, arg, "string contains zeros");
        luaL_addlstring(b, s, len + 1);
        return;
    }
    const size_t prefix = prefixSize(c);
    if (prefix > 0) {
        // A length that does not fit its prefix would silently corrupt everything after it.
        luaL_argcheck(L, prefix >= sizeof(size_t) || len < (size_t(1) << (8 * prefix)), arg,
                      "string too long for its length prefix");
        putBytes(b, len, prefix, little);
    }
    luaL_addlstring(b, s, len);
}

int packPack(lua_State* L) {
    const char* fmt = luaL_checkstring(L, 1);
    bool little = kNativeLittle;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    int arg = 2;
    while (const char c = *fmt++) {
        if (isSeparator(c) || isEndianMark(c, little)) continue;
        const NumberCode code = numberCode(c);
        const bool isString = c == 'z' || c == 'A' || prefixSize(c) > 0;
        if (code.size == 0 && !isString) badCode(L, 1, c);
        for (size_t n = readCount(L, 1, fmt); n > 0; --n, ++arg) {
            if (isString) {
                packString(L, &b, c, arg, little);
            } else {
                packNumber(L, &b, code, arg, little);
            }
        }
    }
    luaL_pushresult(&b);
    return 1;
}

// Reads one string item at `pos`; false (nothing pushed) when the data holds no whole item there.
bool unpackString(lua_State* L, char c, const char* s, size_t len, size_t& pos, bool little) {
    const size_t left = len - pos;
    if (c == 'z') {
        const void* end = std::memchr(s + pos, '\0', left);
        if (end == nullptr) return false;
        const size_t l = static_cast<size_t>(static_cast<const char*>(end) - (s + pos));
        lua_pushlstring(L, s + pos, l);
        pos += l + 1;
        return true;
    }
    const size_t prefix = prefixSize(c);
    if (prefix > left) return false;
    const uint64_t l = getBytes(s + pos, prefix, little);
    if (l > left - prefix) return false;
    lua_pushlstring(L, s + pos + prefix, static_cast<size_t>(l));
    pos += prefix + static_cast<size_t>(l);
    return true;
}

int packUnpack(lua_State* L) {
    size_t len = 0;
    const char* s = luaL_checklstring(L, 1, &len);
    const char* fmt = luaL_checkstring(L, 2);
    const lua_Integer init = luaL_optinteger(L, 3, 1);
    luaL_argcheck(L, init >= 1, 3, "offset must be 1 or greater");
    size_t pos = static_cast<size_t>(init) - 1;
    bool little = kNativeLittle;
    lua_settop(L, 3);
    lua_pushnil(L);  // slot for the next position, filled in at the end
    int n = 0;
    bool exhausted = pos > len;
    while (!exhausted) {
        const char c = *fmt++;
        if (c == '\0') break;
        if (isSeparator(c) || isEndianMark(c, little)) continue;
        const NumberCode code = numberCode(c);
        const size_t count = readCount(L, 2, fmt);
        if (c == 'A') {
            // The count is the string's length here, not a repetition.
            if (count > len - pos) break;
            luaL_checkstack(L, 1, "too many results");
            lua_pushlstring(L, s + pos, count);
            pos += count;
            ++n;
            continue;
        }
        const bool isString = c == 'z' || prefixSize(c) > 0;
        if (code.size == 0 && !isString) badCode(L, 2, c);
        for (size_t k = 0; k < count; ++k) {
            luaL_checkstack(L, 1, "too many results");
            if (isString) {
                exhausted = !unpackString(L, c, s, len, pos, little);
            } else if (code.size > len - pos) {
                exhausted = true;
            } else {
                pushNumber(L, s + pos, code, little);
                pos += code.size;
            }
            if (exhausted) break;
            ++n;
        }
    }
    lua_pushinteger(L, static_cast<lua_Integer>(pos) + 1);
    lua_replace(L, 4);
    return n + 1;
}

}  // namespace

int luaopen_lua_pack(lua_State* L) {
    static const luaL_Reg kFuncs[] = {{"pack", packPack}, {"unpack", packUnpack}, {nullptr, nullptr}};
    luaL_newlib(L, kFuncs);
    return 1;
}
