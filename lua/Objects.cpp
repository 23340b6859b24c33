#include "lua/Objects.h"

#include <atomic>
#include <new>
#include <stdexcept>

#include "engine/core/Component.h"
#include "lua/State.h"

namespace lua {

namespace {
std::atomic<int> gNextTypeId{0};

StateData& Data(lua_State* L) {
    return State::From(L)->data();
}

Box* NewBox(lua_State* L, const ClassInfo* cls) {
    void* mem = lua_newuserdata(L, sizeof(Box));
    Box* b = new (mem) Box();
    b->cls = cls;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
    lua_setmetatable(L, -2);
    return b;
}

const char* LiveOrDead(const Box* b) {
    if (!b->cls) return "collected";
    return b->IsEngineObject() && !b->ref.Get() ? "destroyed" : nullptr;
}
}  // namespace

int NewTypeId() {
    return gNextTypeId.fetch_add(1);
}

Box* ToBox(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
    const void* mt = lua_topointer(L, -1);
    lua_pop(L, 1);
    StateData& sd = Data(L);
    if (mt != sd.lastMetatable) {
        auto it = sd.byMetatable.find(mt);
        if (it == sd.byMetatable.end()) return nullptr;
        sd.lastMetatable = mt;
        sd.lastClass = it->second;
    }
    return static_cast<Box*>(lua_touserdata(L, idx));
}

const ClassInfo* FindClass(lua_State* L, int typeId) {
    auto& v = Data(L).byTypeId;
    return typeId >= 0 && static_cast<size_t>(typeId) < v.size() ? v[typeId] : nullptr;
}

const ClassInfo* FindClass(lua_State* L, std::type_index type) {
    auto& m = Data(L).byTypeIndex;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

const ClassInfo* FindEngineClass(lua_State* L, const vessa::TypeInfo& type) {
    StateData& sd = Data(L);
    auto hit = sd.engineResolved.find(&type);
    if (hit != sd.engineResolved.end()) return hit->second;
    ClassInfo* found = nullptr;
    for (const vessa::TypeInfo* t = &type; t && !found; t = t->base) {
        auto it = sd.byEngineType.find(t);
        if (it != sd.byEngineType.end()) found = it->second;
    }
    sd.engineResolved[&type] = found;
    return found;
}

void PushEngineObject(lua_State* L, vessa::Object* obj) {
    if (!obj || obj->IsDestroyed()) {
        lua_pushnil(L);
        return;
    }
    StateData& sd = Data(L);
    int id = obj->GetInstanceID();
    lua_rawgeti(L, LUA_REGISTRYINDEX, sd.cache);
    if (lua_rawgeti(L, -1, id) == LUA_TUSERDATA) {
        auto* b = static_cast<Box*>(lua_touserdata(L, -1));
        if (b->cls && b->ref.Get() == obj) {
            lua_remove(L, -2);
            return;
        }
    }
    lua_pop(L, 1);
    const ClassInfo* cls = FindEngineClass(L, obj->GetType());
    if (!cls) {
        lua_pop(L, 1);
        throw std::logic_error("no script class is registered for engine type " + obj->GetType().name);
    }
    Box* b = NewBox(L, cls);
    b->ref = obj;
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, id);
    lua_remove(L, -2);
}

void PushInstance(lua_State* L, const ClassInfo* cls, void* ptr, std::shared_ptr<void> owner,
                  bool keepIdentity) {
    if (!ptr) {
        lua_pushnil(L);
        return;
    }
    if (!keepIdentity) {
        Box* b = NewBox(L, cls);
        b->ptr = ptr;
        b->owner = std::move(owner);
        return;
    }
    StateData& sd = Data(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, sd.cache);
    lua_pushlightuserdata(L, ptr);
    if (lua_rawget(L, -2) == LUA_TUSERDATA) {
        auto* b = static_cast<Box*>(lua_touserdata(L, -1));
        if (b->cls == cls && b->ptr == ptr) {
            if (!b->owner && owner) b->owner = std::move(owner);
            lua_remove(L, -2);
            return;
        }
    }
    lua_pop(L, 1);
    Box* b = NewBox(L, cls);
    b->ptr = ptr;
    b->owner = std::move(owner);
    lua_pushlightuserdata(L, ptr);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

void* CastInstance(const Box* box, const ClassInfo* target) {
    if (!box->cls || box->IsEngineObject()) return nullptr;
    void* p = box->ptr;
    for (const ClassInfo* c = box->cls; c; c = c->base) {
        if (c == target) return p;
        if (!c->toBase) return nullptr;
        p = c->toBase(p);
    }
    return nullptr;
}

std::string TypeNameAt(lua_State* L, int idx) {
    if (Box* b = ToBox(L, idx)) {
        if (const char* state = LiveOrDead(b)) return std::string(state) + " object";
        return b->cls->name;
    }
    if (luaL_getmetafield(L, idx, "__name") == LUA_TSTRING) {
        std::string n = lua_tostring(L, -1);
        lua_pop(L, 1);
        return n;
    }
    if (lua_type(L, idx) == LUA_TLIGHTUSERDATA) return "light userdata";
    return luaL_typename(L, idx);
}

void ArgError(lua_State* L, int idx, std::string_view expected) {
    std::string msg = std::string(expected) + " expected, got " + TypeNameAt(L, idx);
    luaL_argerror(L, idx, msg.c_str());
    throw std::logic_error("unreachable");  // luaL_argerror never returns
}

int BoxGc(lua_State* L) {
    Box* b = ToBox(L, 1);
    if (!b || !b->cls) return 0;
    // Let go of the object outside the collector: a shared owner's destructor may do anything.
    try {
        Data(L).released.push_back({std::move(b->ref), std::move(b->owner)});
    } catch (...) {
    }
    b->ref = nullptr;
    b->owner.reset();
    b->cls = nullptr;  // idempotent: a second __gc (called by hand) finds nothing
    return 0;
}

int BoxToString(lua_State* L) {
    Box* b = ToBox(L, 1);
    if (!b || !b->cls) {
        lua_pushliteral(L, "null");
        return 1;
    }
    if (b->IsEngineObject()) {
        vessa::Object* o = b->ref.Get();
        if (!o) {
            lua_pushliteral(L, "null");
        } else {
            std::string s = o->name() + " (" + b->cls->name + ")";
            lua_pushlstring(L, s.data(), s.size());
        }
        return 1;
    }
    lua_pushfstring(L, "%s: %p", b->cls->name.c_str(), b->ptr);
    return 1;
}

int BoxEq(lua_State* L) {
    Box* a = ToBox(L, 1);
    Box* b = ToBox(L, 2);
    if (!a || !b) {
        lua_pushboolean(L, lua_rawequal(L, 1, 2));
        return 1;
    }
    // The engine's object equality: same object, and every destroyed object equals every other.
    bool ea = a->IsEngineObject(), eb = b->IsEngineObject();
    bool same = ea && eb ? a->ref.Get() == b->ref.Get() : (!ea && !eb && a->ptr == b->ptr);
    lua_pushboolean(L, same);
    return 1;
}

int InstanceIndex(lua_State* L) {
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    // The class's own methods with one raw lookup (the common case), then the bases by chaining.
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(2)) == LUA_TLIGHTUSERDATA) {
        auto* getter = static_cast<Callable*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return InvokeProtected(L, getter);
    }
    return 0;
}

int InstanceNewIndex(lua_State* L) {
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* setter = static_cast<Callable*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return InvokeProtected(L, setter);
    }
    lua_pop(L, 1);
    const char* cls = lua_tostring(L, lua_upvalueindex(3));
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(2)) != LUA_TNIL)
        return luaL_error(L, "property '%s' of %s is read-only", key, cls);
    return luaL_error(L, "%s has no writable member '%s'", cls, key);
}

int ClassIndex(lua_State* L) {
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* getter = static_cast<Callable*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return InvokeProtected(L, getter);
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(2)) != LUA_TNIL) return 1;  // Class.Method(obj, ...)
    lua_pop(L, 1);
    if (lua_type(L, lua_upvalueindex(3)) != LUA_TTABLE) return 0;
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(3));  // statics of the base class
    return 1;
}

int ClassNewIndex(lua_State* L) {
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* setter = static_cast<Callable*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return InvokeProtected(L, setter);
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL) {
        const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?";
        return luaL_error(L, "static property '%s' of %s is read-only", key,
                          lua_tostring(L, lua_upvalueindex(3)));
    }
    lua_pop(L, 1);
    lua_rawset(L, 1);  // scripts may extend class tables with their own fields
    return 0;
}

int IsNullFunction(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushboolean(L, 1);
        return 1;
    }
    Box* b = ToBox(L, 1);
    lua_pushboolean(L, b && (!b->cls || (b->IsEngineObject() && !b->ref.Get())));
    return 1;
}

}  // namespace lua
