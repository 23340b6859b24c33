// Layer: lua/modules. pack, unpack and size walk the format once, left to right. `Layout` carries the
// current endianness and maximum alignment, which the format's marks change where they stand. Padding
// is computed from absolute offsets in the string (a struct laid out from offset 0), so unpacking from
// a later position keeps the same alignment the packer produced.
//
// Errors are raised only while the locals are trivially destructible: the output is a luaL_Buffer,
// which lives on the Lua stack and is reclaimed by the collector when an error unwinds past it.
#include "lua/modules/struct/lstruct.h"

#include <lua.hpp>

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kMaxIntSize = 32;
constexpr size_t kNativeAlign = alignof(double) > sizeof(int) ? alignof(double) : sizeof(int);
constexpr bool kNativeLittle = std::endian::native == std::endian::little;

struct Layout {
    bool little = kNativeLittle;
    size_t align = 1;
};

bool isPowerOf2(size_t x) {
    return x > 0 && (x & (x - 1)) == 0;
}

// A decimal count after an option, or `def` when there is none. Capped so that offset arithmetic
// cannot overflow.
size_t readCount(lua_State* L, const char*& fmt, size_t def) {
    if (!std::isdigit(static_cast<unsigned char>(*fmt))) return def;
    size_t n = 0;
    do {
        n = n * 10 + static_cast<size_t>(*fmt++ - '0');
        if (n > INT_MAX) luaL_argerror(L, 1, "format count too large");
    } while (std::isdigit(static_cast<unsigned char>(*fmt)));
    return n;
}

// The next data option of the format (0 at its end), applying the marks met on the way. `size` is the
// option's byte size; it is 0 for "c0" and "s", whose length comes from the data.
char nextOption(lua_State* L, const char*& fmt, Layout& lay, size_t& size) {
    for (;;) {
        const char opt = *fmt;
        if (opt == '\0') return 0;
        ++fmt;
        switch (opt) {
            case ' ':
                continue;
            case '>':
                lay.little = false;
                continue;
            case '<':
                lay.little = true;
                continue;
            case '=':
                lay.little = kNativeLittle;
                continue;
            case '!': {
                const size_t a = readCount(L, fmt, kNativeAlign);
                if (!isPowerOf2(a)) {
                    luaL_argerror(L, 1, lua_pushfstring(L, "alignment %d is not a power of 2", int(a)));
                }
                lay.align = a;
                continue;
            }
            case 'x':
            case 'b':
            case 'B':
                size = 1;
                return opt;
            case 'h':
            case 'H':
                size = sizeof(short);
                return opt;
            case 'l':
            case 'L':
                size = sizeof(long);
                return opt;
            case 'T':
                size = sizeof(size_t);
                return opt;
            case 'f':
                size = sizeof(float);
                return opt;
            case 'd':
                size = sizeof(double);
                return opt;
            case 'i':
            case 'I':
                size = readCount(L, fmt, sizeof(int));
                if (size < 1 || size > kMaxIntSize) {
                    luaL_argerror(L, 1,
                                  lua_pushfstring(L, "integral size %d out of limits [1,%d]", int(size),
                                                  int(kMaxIntSize)));
                }
                return opt;
            case 'c':
                size = readCount(L, fmt, 1);
                return opt;
            case 's':
                size = 0;
                return opt;
            default:
                luaL_argerror(L, 1, lua_pushfstring(L, "invalid format option '%c'", opt));
        }
    }
}

// Bytes of padding before an option at offset `pos`: numeric options align to the smaller of their
// size and the current maximum alignment.
size_t padding(lua_State* L, size_t pos, const Layout& lay, char opt, size_t size) {
    if (size <= 1 || opt == 'c') return 0;
    const size_t a = std::min(size, lay.align);
    if (!isPowerOf2(a)) luaL_argerror(L, 1, lua_pushfstring(L, "alignment %d is not a power of 2", int(a)));
    return (a - (pos & (a - 1))) & (a - 1);
}

bool isIntegral(char opt) {
    return std::strchr("bBhHlLTiI", opt) != nullptr;
}

// Lua value to integer bits: integers as they are, other numbers truncated toward zero the way the
// library's C casts did. Values up to 2^64 are accepted so unsigned 64-bit fields can be filled.
lua_Integer checkIntegral(lua_State* L, int arg) {
    int isnum = 0;
    const lua_Integer v = lua_tointegerx(L, arg, &isnum);
    if (isnum) return v;
    const lua_Number n = std::trunc(luaL_checknumber(L, arg));
    if (!(n >= -0x1p63 && n < 0x1p64)) luaL_argerror(L, arg, "number has no integer representation");
    if (n < 0x1p63) return static_cast<lua_Integer>(n);
    return static_cast<lua_Integer>(static_cast<uint64_t>(n));
}

// Writes the low `size` bytes of `v`; bytes beyond the eighth extend the sign of negative values.
void putInteger(char* out, uint64_t v, bool negative, size_t size, bool little) {
    for (size_t i = 0; i < size; ++i) {
        const unsigned char byte = i < 8 ? static_cast<unsigned char>(v >> (8 * i)) : (negative ? 0xff : 0);
        out[little ? i : size - 1 - i] = static_cast<char>(byte);
    }
}

// Reads a `size`-byte integer; false when it does not fit a Lua integer (only possible above 8 bytes).
bool getInteger(const char* in, size_t size, bool little, bool isSigned, lua_Integer& out) {
    uint64_t v = 0;
    const size_t low = std::min<size_t>(size, 8);
    for (size_t i = 0; i < low; ++i) {
        const auto byte = static_cast<unsigned char>(in[little ? i : size - 1 - i]);
        v |= uint64_t(byte) << (8 * i);
    }
    if (size < 8 && isSigned) {
        const uint64_t sign = uint64_t(1) << (size * 8 - 1);
        v = (v ^ sign) - sign;
    } else if (size > 8) {
        const unsigned char ext = (isSigned && (v >> 63) != 0) ? 0xff : 0;
        for (size_t i = 8; i < size; ++i) {
            if (static_cast<unsigned char>(in[little ? i : size - 1 - i]) != ext) return false;
        }
    }
    out = static_cast<lua_Integer>(v);
    return true;
}

template <typename T>
void putFloat(luaL_Buffer* b, T v, bool little) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    if (little != kNativeLittle) std::reverse(bytes, bytes + sizeof(T));
    luaL_addlstring(b, bytes, sizeof(T));
}

template <typename T>
T getFloat(const char* in, bool little) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, in, sizeof(T));
    if (little != kNativeLittle) std::reverse(bytes, bytes + sizeof(T));
    T v;
    std::memcpy(&v, bytes, sizeof(T));
    return v;
}

int structPack(lua_State* L) {
    const char* fmt = luaL_checkstring(L, 1);
    Layout lay;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    int arg = 2;
    size_t total = 0;
    size_t size = 0;
    char opt;
    while ((opt = nextOption(L, fmt, lay, size)) != 0) {
        size_t pad = padding(L, total, lay, opt, size);
        total += pad;
        while (pad-- > 0) luaL_addchar(&b, '\0');
        if (isIntegral(opt)) {
            const lua_Integer v = checkIntegral(L, arg++);
            const bool negative = std::islower(static_cast<unsigned char>(opt)) && v < 0;
            putInteger(luaL_prepbuffsize(&b, size), static_cast<uint64_t>(v), negative, size, lay.little);
            luaL_addsize(&b, size);
        } else if (opt == 'x') {
            luaL_addchar(&b, '\0');
        } else if (opt == 'f') {
            putFloat(&b, static_cast<float>(luaL_checknumber(L, arg++)), lay.little);
        } else if (opt == 'd') {
            putFloat(&b, static_cast<double>(luaL_checknumber(L, arg++)), lay.little);
        } else if (opt == 'c') {
            size_t len = 0;
            const char* s = luaL_checklstring(L, arg, &len);
            if (size == 0) size = len;
            luaL_argcheck(L, len >= size, arg, "string too short");
            luaL_addlstring(&b, s, size);
            ++arg;
        } else {  // 's'
            size_t len = 0;
            const char* s = luaL_checklstring(L, arg, &len);
            luaL_argcheck(L, std::strlen(s) == len, arg, "string contains zeros");
            luaL_addlstring(&b, s, len + 1);
            size = len + 1;
            ++arg;
        }
        total += size;
    }
    luaL_pushresult(&b);
    return 1;
}

int structUnpack(lua_State* L) {
    const char* fmt = luaL_checkstring(L, 1);
    size_t ld = 0;
    const char* data = luaL_checklstring(L, 2, &ld);
    const lua_Integer init = luaL_optinteger(L, 3, 1);
    luaL_argcheck(L, init >= 1, 3, "offset must be 1 or greater");
    size_t pos = static_cast<size_t>(init) - 1;
    Layout lay;
    int n = 0;
    size_t size = 0;
    char opt;
    while ((opt = nextOption(L, fmt, lay, size)) != 0) {
        pos += padding(L, pos, lay, opt, size);
        luaL_argcheck(L, pos <= ld && size <= ld - pos, 2, "data string too short");
        luaL_checkstack(L, 2, "too many results");
        const char* at = data + pos;
        if (isIntegral(opt)) {
            lua_Integer v = 0;
            if (!getInteger(at, size, lay.little, std::islower(static_cast<unsigned char>(opt)), v)) {
                luaL_error(L, "%d-byte integer does not fit into Lua Integer", int(size));
            }
            lua_pushinteger(L, v);
            ++n;
        } else if (opt == 'f') {
            lua_pushnumber(L, getFloat<float>(at, lay.little));
            ++n;
        } else if (opt == 'd') {
            lua_pushnumber(L, getFloat<double>(at, lay.little));
            ++n;
        } else if (opt == 'c') {
            if (size == 0) {  // length is the value read just before, which is consumed
                int isnum = 0;
                const lua_Integer len =
                    (n > 0 && lua_type(L, -1) == LUA_TNUMBER) ? lua_tointegerx(L, -1, &isnum) : 0;
                if (!isnum || len < 0) luaL_error(L, "format 'c0' needs a previous size");
                lua_pop(L, 1);
                --n;
                size = static_cast<size_t>(len);
                luaL_argcheck(L, size <= ld - pos, 2, "data string too short");
            }
            lua_pushlstring(L, at, size);
            ++n;
        } else if (opt == 's') {
            const void* end = std::memchr(at, '\0', ld - pos);
            if (end == nullptr) luaL_argerror(L, 2, "unfinished string in data");
            const size_t len = static_cast<size_t>(static_cast<const char*>(end) - at);
            lua_pushlstring(L, at, len);
            ++n;
            size = len + 1;
        }
        pos += size;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(pos) + 1);
    return n + 1;
}

int structSize(lua_State* L) {
    const char* fmt = luaL_checkstring(L, 1);
    Layout lay;
    size_t total = 0;
    size_t size = 0;
    char opt;
    while ((opt = nextOption(L, fmt, lay, size)) != 0) {
        if (opt == 's' || (opt == 'c' && size == 0)) {
            luaL_argerror(L, 1, "options 'c0' and 's' have no fixed size");
        }
        total += padding(L, total, lay, opt, size) + size;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(total));
    return 1;
}

}  // namespace

int luaopen_struct(lua_State* L) {
    static const luaL_Reg kFuncs[] = {
        {"pack", structPack}, {"unpack", structUnpack}, {"size", structSize}, {nullptr, nullptr}};
    luaL_newlib(L, kFuncs);
    return 1;
}
