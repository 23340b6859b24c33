#include "lua/modules/pb/DefaultValues.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "lua/modules/pb/FieldNames.h"
#include "lua/modules/pb/LuaInterop.h"

namespace pb {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Descriptors spell bytes defaults C-escaped ("\001\xff\n").
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out.push_back(s[i]);
            continue;
        }
        const char c = s[++i];
        switch (c) {
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'a':
                out.push_back('\a');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'v':
                out.push_back('\v');
                break;
            case 'x': {
                int v = 0, n = 0;
                while (n < 2 && i + 1 < s.size() && hexDigit(s[i + 1]) >= 0)
                    v = v * 16 + hexDigit(s[++i]), ++n;
                out.push_back(static_cast<char>(v));
                break;
            }
            default:
                if (c >= '0' && c <= '7') {
                    int v = c - '0', n = 1;
                    while (n < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7')
                        v = v * 8 + (s[++i] - '0'), ++n;
                    out.push_back(static_cast<char>(v));
                } else {
                    out.push_back(c);  // \\ \' \" \?
                }
        }
    }
    return out;
}

void pushEnumValue(lua_State* L, const EnumValue& v, const Options& o) {
    if (o.enumAsName)
        lua_pushlstring(L, v.name.data(), v.name.size());
    else
        lua_pushinteger(L, v.number);
}

void pushInteger(lua_State* L, FieldType t, uint64_t v, const Options& o) {
    switch (t) {
        case FieldType::Int32:
        case FieldType::Sint32:
        case FieldType::Sfixed32:
            lua_pushinteger(L, static_cast<int32_t>(v));
            break;
        case FieldType::Uint32:
        case FieldType::Fixed32:
            lua_pushinteger(L, static_cast<uint32_t>(v));
            break;
        default:
            pushInt64(L, v, isSignedInteger(t), o.int64Mode);
    }
}

}  // namespace

void DefaultValues::pushZero(lua_State* L, const Field& f, const Options& o) {
    switch (f.type) {
        case FieldType::Double:
        case FieldType::Float:
            lua_pushnumber(L, 0.0);
            break;
        case FieldType::Bool:
            lua_pushboolean(L, 0);
            break;
        case FieldType::String:
        case FieldType::Bytes:
            lua_pushliteral(L, "");
            break;
        case FieldType::Enum:
            if (f.typeRef != nullptr && !f.typeRef->values.empty())
                // The first declared number; by the name decoding gives it (aliases: the last one).
                pushEnumValue(L, *f.typeRef->valueByNumber(f.typeRef->values.front().number), o);
            else
                lua_pushinteger(L, 0);
            break;
        case FieldType::Message:
        case FieldType::Group:
            lua_pushnil(L);
            break;
        default:
            pushInteger(L, f.type, 0, o);
    }
}

void DefaultValues::pushDefault(lua_State* L, const Field& f, const Options& o) {
    if (!f.hasDefault) return pushZero(L, f, o);
    const std::string& d = f.defaultValue;
    switch (f.type) {
        case FieldType::Double:
            lua_pushnumber(L, std::strtod(d.c_str(), nullptr));
            break;
        case FieldType::Float:
            lua_pushnumber(L, static_cast<float>(std::strtod(d.c_str(), nullptr)));
            break;
        case FieldType::Bool:
            lua_pushboolean(L, d == "true");
            break;
        case FieldType::String:
            lua_pushlstring(L, d.data(), d.size());
            break;
        case FieldType::Bytes: {
            const std::string raw = unescape(d);
            lua_pushlstring(L, raw.data(), raw.size());
            break;
        }
        case FieldType::Enum: {
            const EnumValue* v = f.typeRef != nullptr ? f.typeRef->valueByName(d) : nullptr;
            if (v != nullptr)
                pushEnumValue(L, *f.typeRef->valueByNumber(v->number), o);  // as decoding names it
            else
                pushZero(L, f, o);
            break;
        }
        case FieldType::Message:
        case FieldType::Group:
            lua_pushnil(L);
            break;
        default: {
            uint64_t v = 0;
            if (!parseInteger(d, v)) v = 0;
            pushInteger(L, f.type, v, o);
        }
    }
}

void DefaultValues::pushTable(lua_State* L, const Type& t, const Options& o) {
    PbContext::pushTable(L, PbContext::Table::Defaults);
    lua_pushlstring(L, t.name.data(), t.name.size());
    if (lua_rawget(L, -2) == LUA_TTABLE) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 2);
    PbContext::pushTable(L, PbContext::Table::GeneratedDefaults);
    lua_pushlstring(L, t.name.data(), t.name.size());
    if (lua_rawget(L, -2) == LUA_TTABLE) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    for (const Field& f : t.fields) {
        if (!hasDefault(t, f)) continue;
        lua_pushlstring(L, f.name.data(), f.name.size());
        pushDefault(L, f, o);
        lua_rawset(L, -3);
    }
    lua_pushlstring(L, t.name.data(), t.name.size());
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

void DefaultValues::fill(lua_State* L, int idx, const Type& t, const Options& o, int userDefaults,
                         FieldNames& names, const SeenFields* seen) {
    if (userDefaults != 0) {
        lua_pushlstring(L, t.name.data(), t.name.size());
        if (lua_rawget(L, userDefaults) == LUA_TTABLE) {
            const int src = lua_gettop(L);
            lua_pushnil(L);
            while (lua_next(L, src) != 0) {
                if (lua_type(L, -2) == LUA_TSTRING && std::strcmp(lua_tostring(L, -2), "__index") == 0) {
                    lua_pop(L, 1);  // set when the table served as a metatable; not a field
                    continue;
                }
                lua_pushvalue(L, -2);
                if (lua_rawget(L, idx) == LUA_TNIL) {
                    lua_pop(L, 1);
                    lua_pushvalue(L, -2);
                    lua_insert(L, -2);
                    lua_rawset(L, idx);
                } else {
                    lua_pop(L, 2);
                }
            }
            lua_pop(L, 1);
            return;
        }
        lua_pop(L, 1);
    }
    for (size_t i = 0; i < t.fields.size(); ++i) {
        const Field& f = t.fields[i];
        if (!hasDefault(t, f)) continue;
        if (seen == nullptr || !seen->knownAbsent(i)) {
            names.push(f);
            if (lua_rawget(L, idx) != LUA_TNIL) {
                lua_pop(L, 1);
                continue;
            }
            lua_pop(L, 1);
        }
        names.push(f);
        pushDefault(L, f, o);
        lua_rawset(L, idx);
    }
}

}  // namespace pb
