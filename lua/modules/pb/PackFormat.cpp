#include "lua/modules/pb/PackFormat.h"

#include <cstring>
#include <vector>

#include "lua/modules/pb/LuaInterop.h"
#include "lua/modules/pb/WireReader.h"

namespace pb {

namespace {

uint32_t zigzag32(uint64_t v) {
    const auto n = static_cast<uint32_t>(v);
    return (n << 1) ^ (0u - (n >> 31));
}
uint64_t zigzag64(uint64_t v) {
    return (v << 1) ^ (0 - (v >> 63));
}
int64_t unzigzag32(uint64_t v) {
    const auto n = static_cast<uint32_t>(v);
    return static_cast<int32_t>((n >> 1) ^ (0u - (n & 1)));
}
int64_t unzigzag64(uint64_t v) {
    return static_cast<int64_t>((v >> 1) ^ (0 - (v & 1)));
}

uint32_t floatBits(lua_Number d) {
    const auto f = static_cast<float>(d);
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
uint64_t doubleBits(lua_Number d) {
    const auto f = static_cast<double>(d);
    uint64_t u;
    std::memcpy(&u, &f, 8);
    return u;
}

std::string_view packBytes(lua_State* L, int arg) {
    if (lua_type(L, arg) == LUA_TNUMBER) {
        size_t n = 0;
        const char* s = lua_tolstring(L, arg, &n);
        return std::string_view(s, n);
    }
    return checkBytes(L, arg);
}

int badFormat(lua_State* L, char c) {
    return luaL_error(L, "invalid formater: '%c'", c);
}

}  // namespace

int PackFormat::pack(lua_State* L, WireWriter& out, std::string_view fmt, int arg) {
    std::vector<size_t> marks;
    for (const char c : fmt) {
        switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                break;
            case 'v':
            case 'I':
            case 'U':
                out.varint(checkInteger(L, arg++));
                break;
            case 'd':
            case 'x':
            case 'y':
                out.fixed32(static_cast<uint32_t>(checkInteger(L, arg++)));
                break;
            case 'q':
            case 'X':
            case 'Y':
                out.fixed64(checkInteger(L, arg++));
                break;
            case 's':
                out.bytes(packBytes(L, arg++));
                break;
            case 'c':
                out.raw(packBytes(L, arg++));
                break;
            case 'b':
                luaL_checkany(L, arg);
                out.varint(lua_toboolean(L, arg++) ? 1 : 0);
                break;
            case 'f':
                out.fixed32(floatBits(luaL_checknumber(L, arg++)));
                break;
            case 'F':
                out.fixed64(doubleBits(luaL_checknumber(L, arg++)));
                break;
            case 'i':
                out.varint(static_cast<uint64_t>(
                    static_cast<int64_t>(static_cast<int32_t>(checkInteger(L, arg++)))));
                break;
            case 'j':
                out.varint(zigzag32(checkInteger(L, arg++)));
                break;
            case 'u':
                out.varint(static_cast<uint32_t>(checkInteger(L, arg++)));
                break;
            case 'J':
                out.varint(zigzag64(checkInteger(L, arg++)));
                break;
            case '(':
                marks.push_back(out.openLength());
                break;
            case ')':
                if (marks.empty()) luaL_error(L, "unexpected ')' in format");
                out.closeLength(marks.back());
                marks.pop_back();
                break;
            case '#': {
                // The offset is the length the buffer had before the value was written (the idiom
                // `n = #b; pb.encode(T, t, b); b:pack("#", n)`); negative keeps all but that many bytes.
                const auto size = static_cast<lua_Integer>(out.size());
                auto offset = static_cast<lua_Integer>(checkInteger(L, arg));
                if (offset < 0) offset = size + offset;
                if (offset < 0 || offset > size) luaL_argerror(L, arg, "offset out of range");
                ++arg;
                const size_t at = static_cast<size_t>(offset);
                const size_t before = out.size();
                out.insertVarint(at, out.size() - at);
                // Open "(...)" marks behind the insertion point move with their content.
                for (auto& m : marks)
                    if (m > at) m += out.size() - before;
                break;
            }
            default:
                badFormat(L, c);
        }
    }
    if (!marks.empty()) luaL_error(L, "unmatched '(' in format");
    return arg;
}

int PackFormat::unpack(lua_State* L, const char* base, SliceView& view, std::string_view fmt, int arg) {
    WireReader r(base, view.pos, view.end);
    int count = 0;
    bool ok = true;
    for (size_t k = 0; ok && k < fmt.size(); ++k) {
        const char c = fmt[k];
        uint64_t v = 0;
        uint32_t v32 = 0;
        luaL_checkstack(L, 2, "too many results to unpack");
        switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                continue;
            case '@':
            case '*':
            case '+':
                break;
            default:
                // At the end of the view a value reads as nil and ends the reading.
                if (r.atEnd() && std::strchr("vIUiujJbdxyfqXYFs", c) != nullptr) {
                    lua_pushnil(L);
                    ++count;
                    ok = false;
                    continue;
                }
        }
        switch (c) {
            case 'v':
            case 'I':
            case 'U':
                if ((ok = r.varint(v))) lua_pushinteger(L, static_cast<lua_Integer>(v));
                break;
            case 'i':
                if ((ok = r.varint(v))) lua_pushinteger(L, static_cast<int32_t>(v));
                break;
            case 'u':
                if ((ok = r.varint(v))) lua_pushinteger(L, static_cast<uint32_t>(v));
                break;
            case 'j':
                if ((ok = r.varint(v))) lua_pushinteger(L, unzigzag32(v));
                break;
            case 'J':
                if ((ok = r.varint(v))) lua_pushinteger(L, unzigzag64(v));
                break;
            case 'b':
                if ((ok = r.varint(v))) lua_pushboolean(L, v != 0);
                break;
            case 'd':
            case 'x':
                if ((ok = r.fixed32(v32))) lua_pushinteger(L, v32);
                break;
            case 'y':
                if ((ok = r.fixed32(v32))) lua_pushinteger(L, static_cast<int32_t>(v32));
                break;
            case 'f':
                if ((ok = r.fixed32(v32))) {
                    float f;
                    std::memcpy(&f, &v32, 4);
                    lua_pushnumber(L, f);
                }
                break;
            case 'q':
            case 'X':
            case 'Y':
                if ((ok = r.fixed64(v))) lua_pushinteger(L, static_cast<lua_Integer>(v));
                break;
            case 'F':
                if ((ok = r.fixed64(v))) {
                    double d;
                    std::memcpy(&d, &v, 8);
                    lua_pushnumber(L, d);
                }
                break;
            case 's': {
                std::string_view s;
                if ((ok = r.bytes(s))) lua_pushlstring(L, s.data(), s.size());
                break;
            }
            case 'c': {
                const uint64_t n = checkInteger(L, arg++);
                if (n > 0 && r.atEnd()) {
                    lua_pushnil(L);
                    ++count;
                    ok = false;
                    continue;
                }
                if (n > r.remaining())
                    luaL_error(L, "un-finished bytes (len %d at offset %d)", static_cast<int>(n),
                               static_cast<int>(r.pos() + 1));
                lua_pushlstring(L, base + r.pos(), static_cast<size_t>(n));
                r.seek(r.pos() + static_cast<size_t>(n));
                break;
            }
            case '@':
                lua_pushinteger(L, static_cast<lua_Integer>(r.pos() - view.start + 1));
                break;
            case '*':
            case '+': {
                const auto n = static_cast<lua_Integer>(checkInteger(L, arg));
                const lua_Integer current = static_cast<lua_Integer>(r.pos() - view.start) + 1;
                const lua_Integer target = c == '*' ? n : current + n;
                if (target < 1 || target > static_cast<lua_Integer>(view.end - view.start) + 1)
                    luaL_argerror(L, arg, "position out of range");
                ++arg;
                r.seek(view.start + static_cast<size_t>(target - 1));
                continue;
            }
            default:
                badFormat(L, c);
        }
        if (!ok) {
            // A value that starts but is cut short or malformed raises, as pb.decode does.
            char text[160];
            r.faultText(text, sizeof text);
            luaL_error(L, "%s", text);
        }
        ++count;
    }
    view.pos = r.pos();
    return count;
}

}  // namespace pb
