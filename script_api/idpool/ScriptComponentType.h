// ScriptComponentType: how a script names a component type for the object-id API's component
// operations. A script passes either the class table of a registered component class
// (`VessaEngine.Transform`, `Game.Vek.PoolCell`) or a text: the engine type name ("Transform") or the
// class's script path ("VessaEngine.Transform"). Anything else, or a type that is not a component
// type, is a bad argument of the call.
#pragma once

#include <lua.hpp>

#include "engine/core/TypeInfo.h"
#include "lua/StackFwd.h"

namespace Game::Vek {

struct ScriptComponentType {
    const vessa::TypeInfo* type = nullptr;

    // The component type named by the value at idx, or null.
    static const vessa::TypeInfo* Resolve(lua_State* L, int idx);
    // The engine object type (component or not) named the same way, or null.
    static const vessa::TypeInfo* ResolveEngineType(lua_State* L, int idx);
};

}  // namespace Game::Vek

namespace lua {

template <>
struct Stack<Game::Vek::ScriptComponentType> {
    static constexpr const char* kName = "component type";
    static bool Is(lua_State* L, int idx) {
        int t = lua_type(L, idx);
        return t == LUA_TSTRING || t == LUA_TTABLE;
    }
    // Raises a bad-argument error for a value that names no component type.
    static Game::Vek::ScriptComponentType Get(lua_State* L, int idx);
};

}  // namespace lua
