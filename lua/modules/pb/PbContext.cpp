#include "lua/modules/pb/PbContext.h"

#include <new>

namespace pb {

namespace {

// Registry keys: only their (distinct) addresses matter, so they are plain mutable chars.
char kOptionsKey;
char kStateKey;
char kDefaultsKey;
char kGeneratedKey;
char kHooksKey;
char kEncodeHooksKey;

struct StateObject {
    Schema schema;
};

int stateGc(lua_State* L) {
    if (auto* s = static_cast<StateObject*>(luaL_testudata(L, 1, kStateMeta))) s->~StateObject();
    return 0;
}

int stateToString(lua_State* L) {
    lua_pushfstring(L, "%s: %p", kStateMeta, luaL_checkudata(L, 1, kStateMeta));
    return 1;
}

// s:setdefault() makes `s` the current state of this lua_State (as pb.state(s) does) and returns the
// previous one. States are never shared between lua_States, so this is the only default there is.
int stateSetDefault(lua_State* L) {
    luaL_checkudata(L, 1, kStateMeta);
    PbContext::pushState(L);
    PbContext::setState(L, 1);
    return 1;
}

StateObject& pushNewState(lua_State* L) {
    if (luaL_newmetatable(L, kStateMeta)) {
        const luaL_Reg meta[] = {{"__gc", stateGc}, {"__tostring", stateToString}, {nullptr, nullptr}};
        luaL_setfuncs(L, meta, 0);
        const luaL_Reg methods[] = {{"setdefault", stateSetDefault}, {nullptr, nullptr}};
        luaL_newlib(L, methods);
        lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
    void* mem = lua_newuserdata(L, sizeof(StateObject));
    auto* s = new (mem) StateObject();
    luaL_setmetatable(L, kStateMeta);
    lua_newtable(L);  // the FieldNames array
    lua_setuservalue(L, -2);
    return *s;
}

}  // namespace

Options& PbContext::options(lua_State* L) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kOptionsKey) == LUA_TUSERDATA) {
        auto* o = static_cast<Options*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return *o;  // the registry keeps the userdata alive
    }
    lua_pop(L, 1);
    auto* o = new (lua_newuserdata(L, sizeof(Options))) Options();
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kOptionsKey);
    return *o;
}

bool PbContext::setOption(lua_State* L, std::string_view name) {
    Options& o = options(L);
    bool valueShape = false;  // options that change how generated defaults look
    if (name == "enum_as_name") {
        o.enumAsName = true, valueShape = true;
    } else if (name == "enum_as_value") {
        o.enumAsName = false, valueShape = true;
    } else if (name == "int64_as_number") {
        o.int64Mode = Int64Mode::Number, valueShape = true;
    } else if (name == "int64_as_string") {
        o.int64Mode = Int64Mode::String, valueShape = true;
    } else if (name == "int64_as_hexstring") {
        o.int64Mode = Int64Mode::HexString, valueShape = true;
    } else if (name == "auto_default_values") {
        o.defaults = DefaultsMode::Auto;
    } else if (name == "no_default_values") {
        o.defaults = DefaultsMode::None;
    } else if (name == "use_default_values") {
        o.defaults = DefaultsMode::Copy;
    } else if (name == "use_default_metatable") {
        o.defaults = DefaultsMode::Metatable;
    } else if (name == "enable_hooks") {
        o.hooks = true;
    } else if (name == "disable_hooks") {
        o.hooks = false;
    } else if (name == "enable_enchooks") {
        o.encodeHooks = true;
    } else if (name == "disable_enchooks") {
        o.encodeHooks = false;
    } else if (name == "encode_default_values") {
        o.encodeDefaults = true;
    } else if (name == "no_encode_default_values") {
        o.encodeDefaults = false;
    } else if (name == "decode_default_array") {
        o.decodeDefaultArray = true;
    } else if (name == "no_decode_default_array") {
        o.decodeDefaultArray = false;
    } else if (name == "encode_order") {
        o.encodeOrder = true;
    } else if (name == "no_encode_order") {
        o.encodeOrder = false;
    } else if (name == "decode_default_message") {
        o.decodeDefaultMessage = true;
    } else if (name == "no_decode_default_message") {
        o.decodeDefaultMessage = false;
    } else {
        return false;
    }
    if (valueShape) dropGeneratedDefaults(L);
    return true;
}

Schema& PbContext::pushSchema(lua_State* L) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kStateKey) == LUA_TUSERDATA)
        return static_cast<StateObject*>(lua_touserdata(L, -1))->schema;
    lua_pop(L, 1);
    StateObject& s = pushNewState(L);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kStateKey);
    return s.schema;
}

void PbContext::pushState(lua_State* L) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kStateKey);
}

void PbContext::setState(lua_State* L, int idx) {
    if (!lua_isnil(L, idx)) luaL_checkudata(L, idx, kStateMeta);
    lua_pushvalue(L, idx);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kStateKey);
    dropGeneratedDefaults(L);
}

const Type& PbContext::checkType(lua_State* L, const Schema& schema, int arg) {
    size_t n = 0;
    const char* name = luaL_checklstring(L, arg, &n);
    const Type* t = schema.lookup(std::string_view(name, n));
    if (t == nullptr) luaL_argerror(L, arg, lua_pushfstring(L, "type '%s' does not exists", name));
    return *t;
}

void PbContext::checkIdle(lua_State* L, const Schema& schema) {
    if (schema.busy()) luaL_error(L, "can not change types while a message is encoded or decoded");
}

void PbContext::pushTable(lua_State* L, Table which) {
    const void* key = &kDefaultsKey;
    switch (which) {
        case Table::Defaults:
            key = &kDefaultsKey;
            break;
        case Table::GeneratedDefaults:
            key = &kGeneratedKey;
            break;
        case Table::Hooks:
            key = &kHooksKey;
            break;
        case Table::EncodeHooks:
            key = &kEncodeHooksKey;
            break;
    }
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

void PbContext::dropGeneratedDefaults(lua_State* L) {
    lua_pushnil(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kGeneratedKey);
}

}  // namespace pb
