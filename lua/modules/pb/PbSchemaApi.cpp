#include "lua/modules/pb/PbSchemaApi.h"

#include <cstring>
#include <string>

#include "lua/modules/pb/DefaultValues.h"
#include "lua/modules/pb/PbContext.h"

namespace pb {

namespace {

const char* kindName(const Type& t) {
    if (t.kind == Type::Kind::Enum) return "enum";
    return t.isMap ? "map" : "message";
}

int pushTypeInfo(lua_State* L, const Type& t) {
    lua_pushlstring(L, t.name.data(), t.name.size());
    lua_pushlstring(L, t.basename.data(), t.basename.size());
    lua_pushstring(L, kindName(t));
    return 3;
}

// name, number, type, default, label[, oneof name, oneof index (1-based)]
int pushFieldInfo(lua_State* L, const Type& owner, const Field& f) {
    lua_pushlstring(L, f.name.data(), f.name.size());
    lua_pushinteger(L, f.number);
    if (f.typeRef != nullptr)
        lua_pushlstring(L, f.typeRef->name.data(), f.typeRef->name.size());
    else
        lua_pushstring(L, fieldTypeName(f.type));
    if (f.hasDefault)
        lua_pushlstring(L, f.defaultValue.data(), f.defaultValue.size());
    else
        lua_pushnil(L);
    lua_pushstring(L, f.packed ? "packed" : f.repeated ? "repeated" : "optional");
    if (f.oneofIndex < 0 || static_cast<size_t>(f.oneofIndex) >= owner.oneofs.size()) return 5;
    const std::string& oneof = owner.oneofs[static_cast<size_t>(f.oneofIndex)];
    lua_pushlstring(L, oneof.data(), oneof.size());
    lua_pushinteger(L, f.oneofIndex + 1);
    return 7;
}

int pushValueInfo(lua_State* L, const EnumValue& v) {
    lua_pushlstring(L, v.name.data(), v.name.size());
    lua_pushinteger(L, v.number);
    return 2;
}

// The generic-for step of pb.types(): the defined type after the control value's name.
int typesStep(lua_State* L) {
    const Schema& schema = PbContext::pushSchema(L);
    size_t n = 0;
    const char* prev = lua_tolstring(L, 2, &n);
    const auto& types = schema.types();
    auto it = prev != nullptr ? types.upper_bound(std::string_view(prev, n)) : types.begin();
    while (it != types.end() && !it->second->defined) ++it;
    if (it == types.end()) return 0;
    return pushTypeInfo(L, *it->second);
}

int pbTypes(lua_State* L) {
    lua_pushcfunction(L, typesStep);
    return 1;
}

int pbType(lua_State* L) {
    const Schema& schema = PbContext::pushSchema(L);
    size_t n = 0;
    const char* name = luaL_checklstring(L, 1, &n);
    const Type* t = schema.lookup(std::string_view(name, n));
    return t != nullptr ? pushTypeInfo(L, *t) : 0;
}

// The step of pb.fields(type): upvalue 1 is the type name, upvalue 2 the next position. The type is
// looked up on each step, so loads or clears between steps end the walk instead of breaking it.
int fieldsStep(lua_State* L) {
    const Schema& schema = PbContext::pushSchema(L);
    size_t n = 0;
    const char* name = lua_tolstring(L, lua_upvalueindex(1), &n);
    const lua_Integer pos = lua_tointeger(L, lua_upvalueindex(2));
    const Type* t = schema.lookup(std::string_view(name, n));
    if (t == nullptr || pos < 0) return 0;
    lua_pushinteger(L, pos + 1);
    lua_replace(L, lua_upvalueindex(2));
    const auto i = static_cast<size_t>(pos);
    if (t->kind == Type::Kind::Enum) return i < t->values.size() ? pushValueInfo(L, t->values[i]) : 0;
    return i < t->fields.size() ? pushFieldInfo(L, *t, t->fields[i]) : 0;
}

int pbFields(lua_State* L) {
    const Schema& schema = PbContext::pushSchema(L);
    size_t n = 0;
    const char* name = luaL_checklstring(L, 1, &n);
    // An unknown type gives a walk that ends at once.
    const Type* t = schema.lookup(std::string_view(name, n));
    lua_pushlstring(L, t != nullptr ? t->name.data() : "", t != nullptr ? t->name.size() : 0);
    lua_pushinteger(L, t != nullptr ? 0 : -1);
    lua_pushcclosure(L, fieldsStep, 2);
    return 1;
}

// The type named by argument 1, or null when it is not loaded.
const Type* optionalType(lua_State* L, const Schema& schema) {
    size_t n = 0;
    const char* name = luaL_checklstring(L, 1, &n);
    return schema.lookup(std::string_view(name, n));
}

int pbField(lua_State* L) {
    lua_settop(L, 2);
    const Schema& schema = PbContext::pushSchema(L);
    const Type* type = optionalType(L, schema);
    if (type == nullptr) return 0;
    const Type& t = *type;
    const bool byNumber = lua_type(L, 2) == LUA_TNUMBER;
    if (!byNumber) luaL_checkstring(L, 2);
    if (t.kind == Type::Kind::Enum) {
        const EnumValue* v = byNumber ? t.valueByNumber(static_cast<int32_t>(luaL_checkinteger(L, 2)))
                                      : t.valueByName(lua_tostring(L, 2));
        return v != nullptr ? pushValueInfo(L, *v) : 0;
    }
    const Field* f = byNumber ? t.fieldByNumber(static_cast<uint32_t>(luaL_checkinteger(L, 2)))
                              : t.fieldByName(lua_tostring(L, 2));
    return f != nullptr ? pushFieldInfo(L, t, *f) : 0;
}

int pbEnum(lua_State* L) {
    lua_settop(L, 2);
    const Schema& schema = PbContext::pushSchema(L);
    const Type* type = optionalType(L, schema);
    if (type == nullptr) return 0;
    const Type& t = *type;
    if (lua_type(L, 2) == LUA_TNUMBER) {
        const EnumValue* v = t.valueByNumber(static_cast<int32_t>(luaL_checkinteger(L, 2)));
        if (v == nullptr) return 0;
        lua_pushlstring(L, v->name.data(), v->name.size());
        return 1;
    }
    size_t n = 0;
    const char* name = luaL_checklstring(L, 2, &n);
    const EnumValue* v = t.valueByName(std::string_view(name, n));
    if (v == nullptr) return 0;
    lua_pushinteger(L, v->number);
    return 1;
}

struct FormatName {
    const char* type;
    char format;
    FieldType number;
};

const FormatName kFormats[] = {
    {"double", 'F', FieldType::Double},     {"float", 'f', FieldType::Float},
    {"int64", 'I', FieldType::Int64},       {"uint64", 'U', FieldType::Uint64},
    {"int32", 'i', FieldType::Int32},       {"fixed64", 'X', FieldType::Fixed64},
    {"fixed32", 'x', FieldType::Fixed32},   {"bool", 'b', FieldType::Bool},
    {"string", 's', FieldType::String},     {"uint32", 'u', FieldType::Uint32},
    {"sfixed32", 'y', FieldType::Sfixed32}, {"sfixed64", 'Y', FieldType::Sfixed64},
    {"sint32", 'j', FieldType::Sint32},     {"sint64", 'J', FieldType::Sint64},
    {"bytes", 's', FieldType::Bytes},       {"enum", 'i', FieldType::Enum},
    {"message", 's', FieldType::Message},
};

// pb.typefmt(name): a scalar type name gives its format char and its descriptor type number, a format
// char gives the (first) type name that uses it and that number. A loaded message type gives
// "message" (a message is read and written as "s"), a loaded enum type the enum's "i", anything else
// "!" (no format) with the message type number.
int pbTypefmt(lua_State* L) {
    size_t n = 0;
    const char* name = luaL_checklstring(L, 1, &n);
    if (n == 1) {
        for (const auto& f : kFormats) {
            if (f.format == name[0]) {
                lua_pushstring(L, f.type);
                lua_pushinteger(L, static_cast<lua_Integer>(f.number));
                return 2;
            }
        }
    }
    for (const auto& f : kFormats) {
        if (std::strcmp(f.type, name) == 0) {
            const char fmt[2] = {f.format, 0};
            lua_pushstring(L, fmt);
            lua_pushinteger(L, static_cast<lua_Integer>(f.number));
            return 2;
        }
    }
    const Schema& schema = PbContext::pushSchema(L);
    const Type* t = schema.lookup(std::string_view(name, n));
    if (t != nullptr && t->kind == Type::Kind::Enum) {
        lua_pushliteral(L, "i");
        lua_pushinteger(L, static_cast<lua_Integer>(FieldType::Enum));
    } else {
        lua_pushstring(L, t != nullptr ? "message" : "!");
        lua_pushinteger(L, static_cast<lua_Integer>(FieldType::Message));
    }
    return 2;
}

// Gets or replaces entry `key` of one of the per-state tables; returns the previous value.
int swapEntry(lua_State* L, PbContext::Table which, const char* key, size_t keyLen, int newValue) {
    PbContext::pushTable(L, which);
    const int table = lua_gettop(L);
    lua_pushlstring(L, key, keyLen);
    lua_rawget(L, table);
    if (newValue != 0) {
        lua_pushlstring(L, key, keyLen);
        lua_pushvalue(L, newValue);
        lua_rawset(L, table);
    }
    return 1;
}

int pbDefaults(lua_State* L) {
    size_t n = 0;
    const char* name = luaL_checklstring(L, 1, &n);
    const bool setting = lua_gettop(L) >= 2;
    if (setting && !lua_isnil(L, 2)) luaL_checktype(L, 2, LUA_TTABLE);
    // "*array" and "*map" name the metatables of decoded repeated fields and maps.
    if (std::strcmp(name, "*array") == 0 || std::strcmp(name, "*map") == 0)
        return swapEntry(L, PbContext::Table::Defaults, name, n, setting ? 2 : 0);
    const Schema& schema = PbContext::pushSchema(L);
    const Type& t = PbContext::checkType(L, schema, 1);
    if (!setting) {
        DefaultValues::pushTable(L, t, PbContext::options(L));
        return 1;
    }
    return swapEntry(L, PbContext::Table::Defaults, t.name.data(), t.name.size(), 2);
}

int hookApi(lua_State* L, PbContext::Table which) {
    const bool setting = lua_gettop(L) >= 2;
    if (setting && !lua_isnil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
    const Schema& schema = PbContext::pushSchema(L);
    const Type& t = PbContext::checkType(L, schema, 1);
    return swapEntry(L, which, t.name.data(), t.name.size(), setting ? 2 : 0);
}

int pbHook(lua_State* L) {
    return hookApi(L, PbContext::Table::Hooks);
}
int pbEncodeHook(lua_State* L) {
    return hookApi(L, PbContext::Table::EncodeHooks);
}

}  // namespace

const luaL_Reg kSchemaApi[] = {
    {"types", pbTypes},       {"type", pbType}, {"fields", pbFields},
    {"field", pbField},       {"enum", pbEnum}, {"typefmt", pbTypefmt},
    {"defaults", pbDefaults}, {"hook", pbHook}, {"encode_hook", pbEncodeHook},
    {nullptr, nullptr},
};

}  // namespace pb
