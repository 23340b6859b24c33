#include "script_runtime/LuaLoadCoroutine.h"

#include "engine/core/Object.h"
#include "script_runtime/ScriptWaitModule.h"

namespace Game::Vek {

namespace {
vessa::Ref<LuaLoadCoroutine::LuaLoadCoroutineManagerInternal>& Host() {
    static auto* ref =
        new vessa::Ref<LuaLoadCoroutine::LuaLoadCoroutineManagerInternal>();  // no engine handle may run at
                                                                              // exit
    return *ref;
}
}  // namespace

void LuaLoadCoroutine::AddCortoutine(lua::State& state, vessa::GameObject* go) {
    if (!go) return;
    auto* host = go->AddComponent<LuaLoadCoroutineManagerInternal>();
    Host() = host;
    ScriptWaitModule::Install(state, host, WaitModuleConfig{"LuaLoadCoroutine", false, false});
}

void LuaLoadCoroutine::RemoveCortoutine(vessa::GameObject* go) {
    if (!go) return;
    std::vector<vessa::Behaviour*> hosts;
    for (auto* h : go->GetComponents<LuaLoadCoroutineManagerInternal>()) hosts.push_back(h);
    ScriptWaitModule::Remove(hosts);
}

LuaLoadCoroutine::LuaLoadCoroutineManagerInternal* LuaLoadCoroutine::mb() {
    LuaLoadCoroutineManagerInternal* h = Host().Get();
    return h && !h->IsDestroyPending() ? h : nullptr;
}

}  // namespace Game::Vek
