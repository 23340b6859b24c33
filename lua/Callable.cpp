#include "lua/Callable.h"

#include <new>

#include "lua/State.h"

namespace lua {

int OverloadSet::Invoke(lua_State* L) {
    if (overloads_.size() == 1) return overloads_[0]->Invoke(L);
    for (auto& o : overloads_)
        if (o->Matches(L)) return o->Invoke(L);
    // No overload fits: name what was given and what exists.
    std::string given = "(";
    for (int i = 1, n = lua_gettop(L); i <= n; ++i) {
        if (i > 1) given += ", ";
        given += luaL_typename(L, i);
    }
    given += ")";
    std::string msg = "no overload of '" + name() + "' takes " + given + "; overloads:";
    for (auto& o : overloads_) msg += " " + o->Signature();
    return luaL_error(L, "%s", msg.c_str());
}

int Dispatch(lua_State* L) {
    auto* c = static_cast<Callable*>(lua_touserdata(L, lua_upvalueindex(1)));
    return InvokeProtected(L, c);
}

void PushCallable(lua_State* L, Callable* c) {
    lua_pushlightuserdata(L, c);
    lua_pushcclosure(L, Dispatch, 1);
}

namespace {
struct OwnedCallable {
    Callable* c;
};
int OwnedGc(lua_State* L) {
    auto* o = static_cast<OwnedCallable*>(luaL_testudata(L, 1, "lua.OwnedCallable"));
    if (!o || !o->c) return 0;
    Callable* c = o->c;
    o->c = nullptr;
    // What the callable captured is let go in the State's release step, not inside the collector.
    try {
        State::From(L)->data().released.push_back({nullptr, std::shared_ptr<Callable>(c)});
    } catch (...) {
        delete c;
    }
    return 0;
}
int OwnedDispatch(lua_State* L) {
    auto* o = static_cast<OwnedCallable*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!o->c) return luaL_error(L, "function has been released");
    return InvokeProtected(L, o->c);
}
}  // namespace

void PushOwnedCallable(lua_State* L, std::unique_ptr<Callable> c) {
    auto* o = static_cast<OwnedCallable*>(lua_newuserdata(L, sizeof(OwnedCallable)));
    o->c = nullptr;
    if (luaL_newmetatable(L, "lua.OwnedCallable")) {
        lua_pushcfunction(L, OwnedGc);
        lua_setfield(L, -2, "__gc");
        lua_pushboolean(L, false);
        lua_setfield(L, -2, "__metatable");
    }
    lua_setmetatable(L, -2);
    o->c = c.release();
    lua_pushcclosure(L, OwnedDispatch, 1);
}

}  // namespace lua
