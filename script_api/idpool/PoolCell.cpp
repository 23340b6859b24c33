#include "script_api/idpool/PoolCell.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "script_api/idpool/CSGameIDPool.h"

namespace Game::Vek {

void PoolCell::DestroyCall::operator()(PoolCell& cell) const {
    if (isScript()) {
        if (script_.IsAlive()) script_.Call(&cell);
    } else if (fn_) {
        fn_(cell);
    }
}

bool PoolCell::DestroyCall::operator==(const DestroyCall& o) const {
    if (isScript() || o.isScript()) return isScript() && o.isScript() && script_.SameValue(o.script_);
    return key_ == o.key_;
}

void PoolCell::SetPath(std::string path, uint8_t type) {
    resPath = std::move(path);
    resType = type;
}

void PoolCell::AddOnDestroyCall(const DestroyCall& call) {
    if (call.empty()) return;
    if (std::find(onDestroyCalls.begin(), onDestroyCalls.end(), call) == onDestroyCalls.end())
        onDestroyCalls.push_back(call);
}

void PoolCell::RemoveOnDestroyCall(const DestroyCall& call) {
    auto it = std::find(onDestroyCalls.begin(), onDestroyCalls.end(), call);
    if (it != onDestroyCalls.end()) onDestroyCalls.erase(it);
}

void PoolCell::AddOnDestroyLuaCall(const lua::FunctionHandle& fn) {
    if (fn.IsEmpty()) return;
    auto same = [&](const lua::FunctionHandle& h) { return h.SameValue(fn); };
    if (std::none_of(onDestroyLuaCalls.begin(), onDestroyLuaCalls.end(), same))
        onDestroyLuaCalls.push_back(fn);
}

void PoolCell::RemoveOnDestroyLuaCall(const lua::FunctionHandle& fn) {
    auto it = std::find_if(onDestroyLuaCalls.begin(), onDestroyLuaCalls.end(),
                           [&](const lua::FunctionHandle& h) { return h.SameValue(fn); });
    if (it != onDestroyLuaCalls.end()) onDestroyLuaCalls.erase(it);
}

void PoolCell::Awake() {
    m_instanceID = gameObject()->GetInstanceID();
    CSGameIDPool::Instance().AddGameObject(gameObject());
}

void PoolCell::OnApplicationQuit() {
    bAppQuit = true;
}

void PoolCell::OnDestroy() {
    if (bAppQuit) return;
    // The lists are taken out first: a callback may add or remove callbacks of this cell.
    std::vector<DestroyCall> calls;
    calls.swap(onDestroyCalls);
    for (const DestroyCall& call : calls)
        if (call.IsCallable()) call(*this);
    std::vector<lua::FunctionHandle> luaCalls;
    luaCalls.swap(onDestroyLuaCalls);
    for (const lua::FunctionHandle& fn : luaCalls)
        if (fn.IsAlive()) fn.Call(this);
    CSGameIDPool::Instance().RemoveGameObjectByID(m_instanceID);
    resPath.clear();
}

}  // namespace Game::Vek
