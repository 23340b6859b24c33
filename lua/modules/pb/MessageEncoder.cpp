#include "lua/modules/pb/MessageEncoder.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "lua/modules/pb/LuaInterop.h"
#include "lua/modules/pb/WireReader.h"

namespace pb {

namespace {

constexpr int kMaxDepth = 100;

uint64_t zigzag32(uint64_t v) {
    const auto n = static_cast<uint32_t>(v);
    return (n << 1) ^ (0u - (n >> 31));
}
uint64_t zigzag64(uint64_t v) {
    return (v << 1) ^ (0 - (v >> 63));
}

int typeError(lua_State* L, const Field& f, const char* expected, int value) {
    return luaL_error(L, "%s expected for field '%s', got %s", expected, f.name.c_str(),
                      luaL_typename(L, value));
}

// A map key, extracted for sorting under "encode_order": booleans, then numbers, then strings.
struct SortKey {
    int rank = 0;
    bool isInteger = false;
    lua_Integer i = 0;
    lua_Number d = 0;
    std::string_view s;
    lua_Integer slot = 0;  // position in the key list

    bool operator<(const SortKey& o) const {
        if (rank != o.rank) return rank < o.rank;
        if (rank == 2) return s < o.s;
        if (isInteger && o.isInteger) return i < o.i;
        const lua_Number a = isInteger ? static_cast<lua_Number>(i) : d;
        const lua_Number b = o.isInteger ? static_cast<lua_Number>(o.i) : o.d;
        return a < b;
    }
};

}  // namespace

MessageEncoder::MessageEncoder(lua_State* L, const Options& options, FieldNames& names, WireWriter& out)
    : L_(L), o_(options), names_(names), out_(out) {
    if (!o_.encodeHooks) return;
    PbContext::pushTable(L, PbContext::Table::EncodeHooks);
    lua_pushnil(L);
    if (lua_next(L, -2) != 0) {
        lua_pop(L, 2);
        hooks_ = lua_gettop(L);
    } else {
        lua_pop(L, 1);
    }
}

void MessageEncoder::encode(const Type& type, int table) {
    lua_pushvalue(L_, table);
    const int value = lua_gettop(L_);
    applyHook(&type, value);
    if (!lua_istable(L_, value))
        luaL_error(L_, "table expected for message '%s', got %s", type.name.c_str(),
                   luaL_typename(L_, value));
    message(type, value, 0);
    lua_pop(L_, 1);
}

void MessageEncoder::message(const Type& t, int table, int depth) {
    if (depth > kMaxDepth) luaL_error(L_, "message nesting too deep (more than %d levels)", kMaxDepth);
    luaL_checkstack(L_, 16, "message nesting too deep");
    for (const Field& f : t.fields) {
        if (f.type == FieldType::Group) continue;
        names_.push(f);
        if (lua_rawget(L_, table) == LUA_TNIL) {
            lua_pop(L_, 1);
            continue;
        }
        field(t, f, lua_gettop(L_), depth);
        lua_pop(L_, 1);
    }
}

void MessageEncoder::field(const Type& owner, const Field& f, int value, int depth) {
    if (f.isMap()) return map(f, value, depth);
    if (!f.repeated) {
        const bool skipDefault = !o_.encodeDefaults && owner.proto3 && f.oneofIndex < 0;
        return single(f, value, depth, skipDefault);
    }
    if (!lua_istable(L_, value)) typeError(L_, f, "table", value);
    if (!f.packed) {
        for (lua_Integer i = 1;; ++i) {
            if (lua_rawgeti(L_, value, i) == LUA_TNIL) break;
            single(f, lua_gettop(L_), depth, false);
            lua_pop(L_, 1);
        }
        lua_pop(L_, 1);
        return;
    }
    const size_t start = out_.size();
    out_.tag(static_cast<uint32_t>(f.number), kBytes);
    const size_t mark = out_.openLength();
    lua_Integer i = 1;
    for (;; ++i) {
        if (lua_rawgeti(L_, value, i) == LUA_TNIL) break;
        const int element = lua_gettop(L_);
        if (f.type == FieldType::Enum) applyHook(f.typeRef, element);
        scalar(f, element, false);
        lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
    if (i == 1 && !o_.encodeDefaults)
        out_.truncate(start);  // an empty packed field is left out unless default values are written
    else
        out_.closeLength(mark);
}

void MessageEncoder::map(const Field& f, int value, int depth) {
    if (!lua_istable(L_, value)) typeError(L_, f, "table", value);
    const Field* kf = f.typeRef->fieldByNumber(1);
    const Field* vf = f.typeRef->fieldByNumber(2);
    if (kf == nullptr || vf == nullptr) return;
    if (!o_.encodeOrder) {
        lua_pushnil(L_);
        while (lua_next(L_, value) != 0) {
            const int top = lua_gettop(L_);
            mapEntry(f, *kf, *vf, top - 1, top, depth);
            lua_pop(L_, 1);
        }
        return;
    }
    // The key list keeps the key strings alive while their views are sorted.
    lua_newtable(L_);
    const int keys = lua_gettop(L_);
    std::vector<SortKey> order;
    lua_pushnil(L_);
    while (lua_next(L_, value) != 0) {
        lua_pop(L_, 1);
        SortKey k;
        k.slot = static_cast<lua_Integer>(order.size() + 1);
        switch (lua_type(L_, -1)) {
            case LUA_TBOOLEAN:
                k.rank = 0;
                k.isInteger = true;
                k.i = lua_toboolean(L_, -1);
                break;
            case LUA_TNUMBER:
                k.rank = 1;
                k.isInteger = lua_isinteger(L_, -1) != 0;
                k.i = lua_tointeger(L_, -1);
                k.d = lua_tonumber(L_, -1);
                break;
            case LUA_TSTRING: {
                k.rank = 2;
                size_t n = 0;
                const char* s = lua_tolstring(L_, -1, &n);
                k.s = std::string_view(s, n);
                break;
            }
            default:
                k.rank = 3;
                break;
        }
        order.push_back(k);
        lua_pushvalue(L_, -1);
        lua_rawseti(L_, keys, k.slot);
    }
    std::stable_sort(order.begin(), order.end());
    for (const SortKey& k : order) {
        lua_rawgeti(L_, keys, k.slot);
        lua_pushvalue(L_, -1);
        lua_rawget(L_, value);
        const int top = lua_gettop(L_);
        mapEntry(f, *kf, *vf, top - 1, top, depth);
        lua_pop(L_, 2);
    }
    lua_pop(L_, 1);
}

void MessageEncoder::mapEntry(const Field& f, const Field& kf, const Field& vf, int key, int value,
                              int depth) {
    // Copies: converting a number key to text in place would break the caller's lua_next.
    lua_pushvalue(L_, key);
    lua_pushvalue(L_, value);
    const int top = lua_gettop(L_);
    out_.tag(static_cast<uint32_t>(f.number), kBytes);
    const size_t mark = out_.openLength();
    single(kf, top - 1, depth + 1, false);
    single(vf, top, depth + 1, false);
    out_.closeLength(mark);
    lua_pop(L_, 2);
}

void MessageEncoder::single(const Field& f, int value, int depth, bool skipDefault) {
    if (f.type == FieldType::Message) {
        applyHook(f.typeRef, value);
        if (!lua_istable(L_, value)) typeError(L_, f, "table", value);
        out_.tag(static_cast<uint32_t>(f.number), kBytes);
        const size_t mark = out_.openLength();
        message(*f.typeRef, value, depth + 1);
        out_.closeLength(mark);
        return;
    }
    if (f.type == FieldType::Enum) applyHook(f.typeRef, value);
    const size_t start = out_.size();
    out_.tag(static_cast<uint32_t>(f.number), wireTypeOf(f.type));
    if (!scalar(f, value, skipDefault)) out_.truncate(start);
}

uint64_t MessageEncoder::integer(const Field& f, int value) {
    uint64_t v = 0;
    if (toInteger(L_, value, v)) return v;
    const int t = lua_type(L_, value);
    if (t != LUA_TNUMBER && t != LUA_TSTRING) typeError(L_, f, "number", value);
    lua_pushvalue(L_, value);
    luaL_error(L_, "integer format error: '%s'", lua_tostring(L_, -1));
    return 0;
}

bool MessageEncoder::scalar(const Field& f, int value, bool skipDefault) {
    switch (f.type) {
        case FieldType::Bool: {
            const bool b = lua_toboolean(L_, value) != 0;
            if (skipDefault && !b) return false;
            out_.varint(b ? 1 : 0);
            return true;
        }
        case FieldType::Float:
        case FieldType::Double: {
            int isNumber = 0;
            const lua_Number d = lua_tonumberx(L_, value, &isNumber);
            if (!isNumber) typeError(L_, f, "number", value);
            if (f.type == FieldType::Float) {
                const auto x = static_cast<float>(d);
                uint32_t bits;
                std::memcpy(&bits, &x, 4);
                if (skipDefault && bits == 0) return false;  // -0.0 has presence, as in protobuf
                out_.fixed32(bits);
            } else {
                const auto x = static_cast<double>(d);
                uint64_t bits;
                std::memcpy(&bits, &x, 8);
                if (skipDefault && bits == 0) return false;
                out_.fixed64(bits);
            }
            return true;
        }
        case FieldType::String:
        case FieldType::Bytes: {
            const int t = lua_type(L_, value);
            if (t != LUA_TSTRING && t != LUA_TNUMBER) typeError(L_, f, "string", value);
            size_t n = 0;
            const char* s = lua_tolstring(L_, value, &n);
            if (skipDefault && n == 0) return false;
            out_.bytes(std::string_view(s, n));
            return true;
        }
        case FieldType::Enum: {
            int32_t n = 0;
            if (lua_type(L_, value) == LUA_TSTRING) {
                size_t len = 0;
                const char* s = lua_tolstring(L_, value, &len);
                const EnumValue* ev =
                    f.typeRef != nullptr ? f.typeRef->valueByName(std::string_view(s, len)) : nullptr;
                uint64_t parsed = 0;
                if (ev != nullptr)
                    n = ev->number;
                else if (parseInteger(std::string_view(s, len), parsed))
                    n = static_cast<int32_t>(parsed);
                else
                    luaL_error(L_, "can not encode unknown enum '%s' at field '%s'", s, f.name.c_str());
            } else if (lua_type(L_, value) == LUA_TNUMBER) {
                n = static_cast<int32_t>(integer(f, value));
            } else {
                typeError(L_, f, "number/string", value);
            }
            if (skipDefault && n == 0) return false;
            out_.varint(static_cast<uint64_t>(static_cast<int64_t>(n)));
            return true;
        }
        case FieldType::Message:
        case FieldType::Group:
            return false;
        default:
            break;
    }
    const uint64_t v = integer(f, value);
    switch (f.type) {
        case FieldType::Int32:
            if (skipDefault && static_cast<int32_t>(v) == 0) return false;
            out_.varint(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v))));
            break;
        case FieldType::Uint32:
            if (skipDefault && static_cast<uint32_t>(v) == 0) return false;
            out_.varint(static_cast<uint32_t>(v));
            break;
        case FieldType::Sint32:
            if (skipDefault && static_cast<uint32_t>(v) == 0) return false;
            out_.varint(zigzag32(v));
            break;
        case FieldType::Fixed32:
        case FieldType::Sfixed32:
            if (skipDefault && static_cast<uint32_t>(v) == 0) return false;
            out_.fixed32(static_cast<uint32_t>(v));
            break;
        case FieldType::Int64:
        case FieldType::Uint64:
            if (skipDefault && v == 0) return false;
            out_.varint(v);
            break;
        case FieldType::Sint64:
            if (skipDefault && v == 0) return false;
            out_.varint(zigzag64(v));
            break;
        default:  // Fixed64, Sfixed64
            if (skipDefault && v == 0) return false;
            out_.fixed64(v);
            break;
    }
    return true;
}

void MessageEncoder::applyHook(const Type* t, int value) {
    if (hooks_ == 0 || t == nullptr) return;
    lua_pushlstring(L_, t->name.data(), t->name.size());
    if (lua_rawget(L_, hooks_) != LUA_TFUNCTION) {
        lua_pop(L_, 1);
        return;
    }
    lua_pushvalue(L_, value);
    lua_call(L_, 1, 1);
    if (lua_isnil(L_, -1))
        lua_pop(L_, 1);
    else
        lua_replace(L_, value);
}

}  // namespace pb
