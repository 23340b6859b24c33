#include "script_api/idpool/ScriptComponentType.h"

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "lua/Objects.h"
#include "lua/State.h"

namespace Game::Vek {

namespace {

const vessa::TypeInfo* ComponentOnly(const vessa::TypeInfo* t) {
    return t && t->IsA(vessa::Component::StaticType()) ? t : nullptr;
}

}  // namespace

const vessa::TypeInfo* ScriptComponentType::Resolve(lua_State* L, int idx) {
    return ComponentOnly(ResolveEngineType(L, idx));
}

const vessa::TypeInfo* ScriptComponentType::ResolveEngineType(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    lua::State* state = lua::State::From(L);
    if (!state) return nullptr;
    const lua::StateData& sd = state->data();
    if (lua_type(L, idx) == LUA_TSTRING) {
        size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        std::string_view name(s, len);
        if (const vessa::TypeInfo* t = vessa::TypeRegistry::Find(name)) return t;
        auto it = sd.byName.find(std::string(name));
        return it != sd.byName.end() ? it->second->engineType : nullptr;
    }
    if (lua_type(L, idx) != LUA_TTABLE) return nullptr;
    // Class tables carry no back pointer; the registered classes are few, so compare them all.
    for (const auto& cls : sd.classes) {
        if (!cls->engineType || cls->classTable < 0) continue;
        lua_rawgeti(L, LUA_REGISTRYINDEX, cls->classTable);
        bool same = lua_rawequal(L, -1, idx);
        lua_pop(L, 1);
        if (same) return cls->engineType;
    }
    return nullptr;
}

}  // namespace Game::Vek

namespace lua {

Game::Vek::ScriptComponentType Stack<Game::Vek::ScriptComponentType>::Get(lua_State* L, int idx) {
    const vessa::TypeInfo* t = Game::Vek::ScriptComponentType::Resolve(L, idx);
    if (!t) ArgError(L, idx, "component type (a component class or its name)");
    return {t};
}

}  // namespace lua
