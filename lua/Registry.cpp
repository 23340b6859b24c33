#include "lua/Registry.h"

#include "lua/State.h"

namespace lua {

namespace {

// A new table whose metatable's __index is the table under baseRef (when there is one), so lookups
// fall through to the base class natively.
int NewChainedTable(lua_State* L, int baseRef) {
    lua_newtable(L);
    if (baseRef >= 0) {
        lua_createtable(L, 0, 1);
        lua_rawgeti(L, LUA_REGISTRYINDEX, baseRef);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
    }
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Pushes the table at a dotted path from the globals, creating missing tables; throws when a part
// of the path holds something else.
void PushPath(lua_State* L, std::string_view path) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    while (!path.empty()) {
        size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (part.empty()) {
            lua_pop(L, 1);
            throw std::logic_error("empty segment in script path");
        }
        lua_pushlstring(L, part.data(), part.size());
        int t = lua_rawget(L, -2);
        if (t == LUA_TNIL) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, part.data(), part.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (t != LUA_TTABLE) {
            lua_pop(L, 2);
            throw std::logic_error("script path segment '" + std::string(part) + "' is not a table");
        }
        lua_remove(L, -2);
    }
}

}  // namespace

lua_State* Registry::L() const {
    return state_.L();
}

std::pair<std::string_view, std::string_view> Registry::Split(std::string_view path) {
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return {{}, path};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

TableHandle Registry::Module(std::string_view path) {
    lua_State* L = this->L();
    PushPath(L, path);
    TableHandle t(L, -1);
    lua_pop(L, 1);
    return t;
}

const ClassInfo* Registry::FindClass(std::string_view path) const {
    auto& m = state_.data().byName;
    auto it = m.find(std::string(path));
    return it == m.end() ? nullptr : it->second;
}

bool Registry::IsInstance(lua_State* L, int idx, const ClassInfo* cls) {
    Box* b = ToBox(L, idx);
    if (!b || !b->cls || !cls) return false;
    if (b->IsEngineObject()) {
        vessa::Object* o = b->ref.Get();
        return o && cls->engineType && o->GetType().IsA(*cls->engineType);
    }
    return b->cls->IsA(cls);
}

ClassInfo* Registry::NewClass(std::string_view path, int typeId, std::type_index type, ClassInfo* base,
                              const vessa::TypeInfo* engineType, bool isComponent, void* (*toBase)(void*)) {
    lua_State* L = this->L();
    StateData& sd = state_.data();
    if (static_cast<size_t>(typeId) < sd.byTypeId.size() && sd.byTypeId[typeId]) {
        ClassInfo* existing = sd.byTypeId[typeId];
        if (existing->name != path) {
            throw std::logic_error("class registered twice: " + existing->name + " and " + std::string(path));
        }
        return existing;  // a second block of members for the same class
    }
    if (sd.byName.count(std::string(path)))
        throw std::logic_error("script path registered twice: " + std::string(path));

    auto owned = std::make_unique<ClassInfo>();
    ClassInfo* c = owned.get();
    c->name = std::string(path);
    c->shortName = std::string(Split(path).second);
    c->base = base;
    c->engineType = engineType;
    c->isComponent = isComponent;
    c->typeId = typeId;
    c->toBase = toBase;

    int top = lua_gettop(L);
    c->methods = NewChainedTable(L, base ? base->methods : -1);
    c->getters = NewChainedTable(L, base ? base->getters : -1);
    c->setters = NewChainedTable(L, base ? base->setters : -1);
    c->staticGetters = NewChainedTable(L, -1);
    c->staticSetters = NewChainedTable(L, -1);

    // Instance metatable.
    lua_createtable(L, 0, 8);
    int mt = lua_gettop(L);
    lua_pushlstring(L, c->name.data(), c->name.size());
    lua_setfield(L, mt, "__name");
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->setters);
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->getters);
    lua_pushlstring(L, c->name.data(), c->name.size());
    lua_pushcclosure(L, InstanceNewIndex, 3);
    lua_setfield(L, mt, "__newindex");
    lua_pushcfunction(L, BoxGc);
    lua_setfield(L, mt, "__gc");
    lua_pushcfunction(L, BoxToString);
    lua_setfield(L, mt, "__tostring");
    if (isComponent) {
        lua_pushcfunction(L, BoxEq);
        lua_setfield(L, mt, "__eq");
    }
    sd.byMetatable[lua_topointer(L, mt)] = c;
    c->metatable = luaL_ref(L, LUA_REGISTRYINDEX);

    // The class table scripts see (an existing table at the path, e.g. one holding nested types
    // registered first, is kept).
    try {
        PushPath(L, path);
    } catch (...) {
        lua_settop(L, top);
        throw;
    }
    int ct = lua_gettop(L);
    lua_createtable(L, 0, 2);
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->staticGetters);
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->methods);
    if (base) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, base->classTable);
    } else {
        lua_pushnil(L);
    }
    lua_pushcclosure(L, ClassIndex, 3);
    lua_setfield(L, -2, "__index");
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->staticSetters);
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->staticGetters);
    lua_pushlstring(L, c->name.data(), c->name.size());
    lua_pushcclosure(L, ClassNewIndex, 3);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, ct);
    c->classTable = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_settop(L, top);

    if (sd.byTypeId.size() <= static_cast<size_t>(typeId)) sd.byTypeId.resize(typeId + 1, nullptr);
    sd.byTypeId[typeId] = c;
    sd.byTypeIndex[type] = c;
    sd.byName[c->name] = c;
    if (engineType) {
        sd.byEngineType[engineType] = c;
        sd.engineResolved.clear();
    }
    if (base) base->derived.push_back(c);
    sd.classes.push_back(std::move(owned));
    RefreshInstanceIndex(c);
    return c;
}

void Registry::RefreshInstanceIndex(ClassInfo* c) {
    // Without properties anywhere up the chain, __index is the methods table itself and method
    // lookups never leave the VM's own table code.
    lua_State* L = this->L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->metatable);
    if (c->AnyGetters()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->methods);
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->getters);
        lua_pushcclosure(L, InstanceIndex, 2);
    } else {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->methods);
    }
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    for (ClassInfo* d : c->derived) RefreshInstanceIndex(d);
}

void Registry::AddMethod(ClassInfo* c, std::string_view name, std::unique_ptr<Callable> callable,
                         bool isStatic) {
    lua_State* L = this->L();
    StateData& sd = state_.data();
    auto& map = isStatic ? c->staticMethods : c->instanceMethods;
    std::string key(name);
    Callable* raw = callable.get();
    auto it = map.find(key);
    lua_rawgeti(L, LUA_REGISTRYINDEX, isStatic ? c->classTable : c->methods);
    lua_pushlstring(L, key.data(), key.size());
    if (it == map.end()) {
        // One overload: the closure calls it directly.
        auto set = std::make_unique<OverloadSet>(raw->name());
        set->Add(std::move(callable));
        map[key] = static_cast<OverloadSet*>(sd.Keep(std::move(set)));
        PushCallable(L, raw);
    } else {
        it->second->Add(std::move(callable));
        PushCallable(L, it->second);
    }
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void Registry::AddProperty(ClassInfo* c, std::string_view name, std::unique_ptr<Callable> getter,
                           std::unique_ptr<Callable> setter, bool isStatic) {
    lua_State* L = this->L();
    StateData& sd = state_.data();
    auto put = [&](int tableRef, std::unique_ptr<Callable> cb) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
        lua_pushlstring(L, name.data(), name.size());
        if (cb) {
            lua_pushlightuserdata(L, sd.Keep(std::move(cb)));
        } else {
            lua_pushnil(L);
        }
        lua_rawset(L, -3);
        lua_pop(L, 1);
    };
    put(isStatic ? c->staticGetters : c->getters, std::move(getter));
    put(isStatic ? c->staticSetters : c->setters, std::move(setter));
    if (!isStatic && !c->ownGetters) {
        c->ownGetters = true;
        RefreshInstanceIndex(c);
    }
}

void Registry::SetClassField(ClassInfo* c, std::string_view name) {
    lua_State* L = this->L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->classTable);
    lua_pushlstring(L, name.data(), name.size());
    lua_rotate(L, -3, -1);  // table, name, value
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void Registry::AddFunction(std::string_view path, std::unique_ptr<Callable> c) {
    lua_State* L = this->L();
    StateData& sd = state_.data();
    auto [parent, name] = Split(path);
    PushPath(L, parent);
    lua_pushlstring(L, name.data(), name.size());
    std::string key(path);
    auto it = sd.functions.find(key);
    if (it == sd.functions.end()) {
        Callable* raw = c.get();
        auto set = std::make_unique<OverloadSet>(key);
        set->Add(std::move(c));
        sd.functions[key] = static_cast<OverloadSet*>(sd.Keep(std::move(set)));
        PushCallable(L, raw);
    } else {
        it->second->Add(std::move(c));
        PushCallable(L, it->second);
    }
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

Registry& Registry::RawFunction(std::string_view path, lua_CFunction fn) {
    AddFunction(path, std::make_unique<detail::RawCallable>(std::string(path), fn));
    return *this;
}

}  // namespace lua
