#include "script_runtime/LuaCoroutine.h"

#include "engine/core/Object.h"
#include "script_runtime/ScriptWaitModule.h"

namespace Game::Vek {

namespace {
vessa::Ref<LuaCoroutine::LuaCoroutineInternal>& Host() {
    static auto* ref =
        new vessa::Ref<LuaCoroutine::LuaCoroutineInternal>();  // no engine handle may run at exit
    return *ref;
}
}  // namespace

void LuaCoroutine::AddCortoutine(lua::State& state, vessa::GameObject* go) {
    if (!go) return;
    auto* host = go->AddComponent<LuaCoroutineInternal>();
    Host() = host;
    ScriptWaitModule::Install(state, host, WaitModuleConfig{"LuaCoroutine", true, true});
}

void LuaCoroutine::RemoveCortoutine(vessa::GameObject* go) {
    if (!go) return;
    std::vector<vessa::Behaviour*> hosts;
    for (auto* h : go->GetComponents<LuaCoroutineInternal>()) hosts.push_back(h);
    ScriptWaitModule::Remove(hosts);
}

LuaCoroutine::LuaCoroutineInternal* LuaCoroutine::mb() {
    LuaCoroutineInternal* h = Host().Get();
    return h && !h->IsDestroyPending() ? h : nullptr;
}

}  // namespace Game::Vek
