#include "script_runtime/LuaUpdateCoroutine.h"

#include "engine/core/Object.h"
#include "script_runtime/ScriptWaitModule.h"

namespace Game::Vek {

namespace {
vessa::Ref<LuaUpdateCoroutine::LuaUpdateManagerInternal>& Host() {
    static auto* ref =
        new vessa::Ref<LuaUpdateCoroutine::LuaUpdateManagerInternal>();  // no engine handle may run at exit
    return *ref;
}
}  // namespace

void LuaUpdateCoroutine::AddCortoutine(lua::State& state, vessa::GameObject* go) {
    if (!go) return;
    auto* host = go->AddComponent<LuaUpdateManagerInternal>();
    Host() = host;
    ScriptWaitModule::Install(state, host, WaitModuleConfig{"LuaUpdateCoroutine", false, false});
}

void LuaUpdateCoroutine::RemoveCortoutine(vessa::GameObject* go) {
    if (!go) return;
    std::vector<vessa::Behaviour*> hosts;
    for (auto* h : go->GetComponents<LuaUpdateManagerInternal>()) hosts.push_back(h);
    ScriptWaitModule::Remove(hosts);
}

LuaUpdateCoroutine::LuaUpdateManagerInternal* LuaUpdateCoroutine::mb() {
    LuaUpdateManagerInternal* h = Host().Get();
    return h && !h->IsDestroyPending() ? h : nullptr;
}

}  // namespace Game::Vek
