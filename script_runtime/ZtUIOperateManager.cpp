#include "script_runtime/ZtUIOperateManager.h"

#include <exception>

#include "engine/log/Debug.h"
#include "lua/TableHandle.h"
#include "script_runtime/LuaManager.h"

bool ZtUIOperateManager::OpenView(const std::string& key, const std::vector<lua::Value>& args) {
    Game::Vek::LuaManager* manager = Game::Vek::LuaManager::Instance();
    lua::State* state = manager ? manager->luaState() : nullptr;
    if (!state) return false;
    lua::FunctionHandle fn = state->GetFunction(kScriptFunction);
    if (!fn) return false;
    lua_State* L = state->L();
    lua_createtable(L, static_cast<int>(args.size()), 0);
    lua::TableHandle list(L, -1);
    lua_pop(L, 1);
    for (size_t i = 0; i < args.size(); ++i) list.Set(static_cast<long long>(i + 1), args[i]);
    try {
        fn.CallList({lua::Value(key), lua::Value(list)});
    } catch (const std::exception& e) {
        vessa::Debug::LogException(e, "ZtUIOperateManager.OpenView");
        return false;
    }
    return true;
}
