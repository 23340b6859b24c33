#include "script_runtime/VmHostRegistration.h"

#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "script_runtime/LuaManager.h"
#include "script_runtime/NameSpaceDefine.h"

namespace {

using Game::Vek::LuaManager;

// manager:CallFunction(name, ...): the arguments after the name are passed on; the results come
// back as a list, or nil when there is no VM or no such function.
int CallFunctionRaw(lua_State* L) {
    LuaManager* m = lua::Stack<LuaManager*>::Get(L, 1);
    if (!m) return luaL_error(L, "CallFunction: the LuaManager object has been destroyed");
    std::string name = lua::Stack<std::string>::Get(L, 2);
    std::vector<lua::Value> args;
    for (int i = 3, top = lua_gettop(L); i <= top; ++i) args.push_back(lua::Value::FromStack(L, i));
    auto results = m->CallFunction(name, args);
    lua::Stack<std::optional<std::vector<lua::Value>>>::Push(L, results);
    return 1;
}

// A script must not close the VM it runs in: the teardown waits for the next frame.
void DestroyFromScript() {
    vessa::Player* player = vessa::Player::Current();
    if (!player) {
        vessa::Debug::LogError("LuaManager.Destroy: no frame loop to run the teardown in");
        return;
    }
    player->Post([] { LuaManager::Destroy(); });
}

}  // namespace

void RegisterVmHost(lua::Registry& reg) {
    reg.Class<lua::State>("VessaLua.LuaState");
    reg.Class<LuaManager>("Game.Vek.LuaManager")
        .StaticMethod("Get", &LuaManager::Get)
        .StaticProperty("Instance", &LuaManager::Instance)
        .Property("luaState", [](const LuaManager& m) { return m.luaState(); })
        .StaticMethod("Destroy", &DestroyFromScript)
        .StaticMethod("ReleaseLooper", &LuaManager::ReleaseLooper)
        .Method("GetTable", [](const LuaManager& m, std::string name) { return m.GetTable(name); })
        .Method("GetFunction", [](const LuaManager& m, std::string name) { return m.GetFunction(name); })
        .Method("DoFile", [](LuaManager& m, std::string fileName) { return m.DoFile(fileName); })
        .RawMethod("CallFunction", &CallFunctionRaw)
        .Method("LuaGC", &LuaManager::LuaGC)
        .Method("Close", [](LuaManager& m) { m.Close(); })
        .Method("OpenZbsDebugger", &LuaManager::OpenZbsDebugger)
        .Method("AttachProfiler", &LuaManager::AttachProfiler)
        .Method("DetachProfiler", &LuaManager::DetachProfiler);
    reg.Class<NameSpaceDefine>("NameSpaceDefine")
        .Constructor<>()
        .StaticMethod("GetNameSpace", &NameSpaceDefine::GetNameSpace);
}
