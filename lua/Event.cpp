#include "lua/Event.h"

#include <new>

#include <lua.hpp>

#include "lua/Callable.h"
#include "lua/State.h"

namespace lua {

namespace {

constexpr const char* kMeta = "lua.Event";

struct Proxy {
    std::function<EventBase*()> resolve;
    std::string name;
};

Proxy* ToProxy(lua_State* L, int idx) {
    return static_cast<Proxy*>(luaL_testudata(L, idx, kMeta));
}

EventBase* Check(lua_State* L) {
    Proxy* p = ToProxy(L, 1);
    if (!p || !p->resolve) luaL_error(L, "event expected (call event methods with ':')");
    EventBase* e = p->resolve();
    if (!e) luaL_error(L, "event '%s': its object has been destroyed", p->name.c_str());
    return e;
}

int Add(lua_State* L) {
    return Protect(L, [L] {
        EventBase* e = Check(L);
        luaL_checktype(L, 2, LUA_TFUNCTION);
        e->AddScript(FunctionHandle(L, 2));
        return 0;
    });
}

int Remove(lua_State* L) {
    return Protect(L, [L] {
        EventBase* e = Check(L);
        luaL_checktype(L, 2, LUA_TFUNCTION);
        lua_pushboolean(L, e->RemoveScript(FunctionHandle(L, 2)));
        return 1;
    });
}

int Count(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(Check(L)->size()));
    return 1;
}

int Gc(lua_State* L) {
    Proxy* p = ToProxy(L, 1);
    if (!p || !p->resolve) return 0;
    // The resolver may hold the event's owner: let go of it in the release step, not here.
    try {
        auto held = std::make_shared<std::function<EventBase*()>>(std::move(p->resolve));
        State::From(L)->data().released.push_back({nullptr, std::move(held)});
    } catch (...) {
    }
    p->resolve = nullptr;
    p->name.clear();
    p->name.shrink_to_fit();
    return 0;
}

int ToString(lua_State* L) {
    Proxy* p = ToProxy(L, 1);
    lua_pushfstring(L, "event %s", p ? p->name.c_str() : "?");
    return 1;
}

}  // namespace

void PushEventProxy(lua_State* L, std::function<EventBase*()> resolve, std::string name) {
    void* mem = lua_newuserdata(L, sizeof(Proxy));
    new (mem) Proxy{std::move(resolve), std::move(name)};
    if (luaL_newmetatable(L, kMeta)) {
        const luaL_Reg methods[] = {{"Add", Add}, {"Remove", Remove}, {"Count", Count}, {nullptr, nullptr}};
        luaL_newlib(L, methods);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, Gc);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, ToString);
        lua_setfield(L, -2, "__tostring");
    }
    lua_setmetatable(L, -2);
}

}  // namespace lua
