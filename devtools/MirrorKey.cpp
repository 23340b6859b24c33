/*
 * Reads a Lua value into a key that carries all it needs for comparing, and orders such keys.
 * FromStack takes the type, the handle and the text, then fills the fields that type is compared
 * by, with SortKey giving the collation bytes of a text. FromValue pushes a stored value and goes
 * the same way. Less works on the stored fields alone, so sorting and map lookups do not touch the
 * VM.
 */
#include "devtools/MirrorKey.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <lua.hpp>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace {

// The root collation; opened once and never closed (compares are read-only and thread-safe).
UCollator* Collator() {
    // The initialiser runs once, so a failed open stays null for the whole run and is not tried
    // again.
    static UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("", &status);
        if (U_FAILURE(status)) {
            if (c) ucol_close(c);
            return static_cast<UCollator*>(nullptr);
        }
        return c;
    }();
    return collator;
}

// The collation sort key of UTF-8 text; invalid sequences count as U+FFFD. Empty when ICU fails,
// which leaves such keys ordered by their bytes.
std::string SortKey(const std::string& text) {
    UCollator* c = Collator();
    if (!c) return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                         &status);
    // The first call only measures: with no buffer, overflow is the normal result for non-empty
    // text, so it is not treated as a failure.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
    std::vector<UChar> utf16(static_cast<size_t>(length) + 1);
    // ICU functions do nothing when handed a failing status, so the overflow must be cleared
    // before the real conversion.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    // Without a buffer this returns the size needed, terminating zero included.
    int32_t need = ucol_getSortKey(c, utf16.data(), length, nullptr, 0);
    if (need <= 0) return {};
    std::string key(static_cast<size_t>(need), '\0');
    ucol_getSortKey(c, utf16.data(), length, reinterpret_cast<uint8_t*>(key.data()), need);
    key.resize(static_cast<size_t>(need) - 1);  // drop the terminating zero
    return key;
}

}  // namespace

std::string MirrorKey::RawText(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            // Built with the explicit length, so a text with embedded zero bytes is kept whole.
            return std::string(s, n);
        }
        case LUA_TNUMBER: {
            // Converted on a copy: lua_tolstring would turn a key under traversal into a string.
            lua_pushvalue(L, idx);
            size_t n = 0;
            const char* s = lua_tolstring(L, -1, &n);
            std::string out(s, n);
            lua_pop(L, 1);
            return out;
        }
        case LUA_TBOOLEAN:
            return lua_toboolean(L, idx) ? "true" : "false";
        case LUA_TNIL:
        case LUA_TNONE:
            return "nil";
        default: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s: %p", luaL_typename(L, idx), lua_topointer(L, idx));
            return buf;
        }
    }
}

MirrorKey MirrorKey::FromStack(lua_State* L, int idx) {
    // A relative index such as -2 would mean another slot as soon as something is pushed, so it is
    // made absolute first.
    idx = lua_absindex(L, idx);
    MirrorKey k;
    k.type_ = lua_type(L, idx);
    k.value_ = lua::Value::FromStack(L, idx);
    k.text_ = RawText(L, idx);
    switch (k.type_) {
        case LUA_TSTRING:
            k.sortKey_ = SortKey(k.text_);
            break;
        case LUA_TNUMBER:
            k.isInteger_ = lua_isinteger(L, idx);
            if (k.isInteger_) k.integer_ = static_cast<long long>(lua_tointeger(L, idx));
            // Filled for integers as well, so that 1 and 1.5 can be compared through one field.
            k.number_ = static_cast<double>(lua_tonumber(L, idx));
            break;
        case LUA_TBOOLEAN:
            // Holds 0 for false and 1 for true, which is what puts false first in Less.
            k.integer_ = lua_toboolean(L, idx);
            break;
        default:
            k.identity_ = lua_topointer(L, idx);
    }
    return k;
}

MirrorKey MirrorKey::FromValue(lua_State* L, const lua::Value& value) {
    value.Push(L);
    MirrorKey k = FromStack(L, -1);
    lua_pop(L, 1);
    return k;
}

bool MirrorKey::isText() const {
    return type_ == LUA_TSTRING;
}

// Splits keys into groups, so that Less compares a field only between keys that both filled it.
int MirrorKey::Rank() const {
    switch (type_) {
        case LUA_TSTRING:
            return 0;
        case LUA_TNUMBER:
            return 1;
        case LUA_TBOOLEAN:
            return 2;
        default:
            return 3;
    }
}

bool MirrorKey::Less(const MirrorKey& a, const MirrorKey& b) {
    int ra = a.Rank(), rb = b.Rank();
    if (ra != rb) return ra < rb;
    switch (ra) {
        case 0:
            // std::string compares its bytes as unsigned, which is the comparison ICU sort keys
            // are made for.
            if (a.sortKey_ != b.sortKey_) return a.sortKey_ < b.sortKey_;
            return a.text_ < b.text_;
        case 1:
            // Distinct keys can share a double (2^53 and 2^53 + 1): integers then break the tie.
            if (a.number_ != b.number_) return a.number_ < b.number_;
            // An integer goes before a float with the same double: integer 2^53 + 1 rounds to 2^53
            // and so precedes the float 2^53. Two equal floats give false both ways, as a strict
            // order requires.
            if (a.isInteger_ != b.isInteger_) return a.isInteger_;
            return a.isInteger_ && a.integer_ < b.integer_;
        case 2:
            return a.integer_ < b.integer_;
        default:
            if (a.type_ != b.type_) return a.type_ < b.type_;
            // The built-in < gives no guaranteed order for unrelated pointers; std::less does.
            return std::less<const void*>()(a.identity_, b.identity_);
    }
}
