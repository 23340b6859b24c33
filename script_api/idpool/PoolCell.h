// PoolCell: the component that objects created from resources carry. When it wakes it registers its
// object's id with the object-id registry; when its object is destroyed it runs its destroy
// callbacks once (framework callbacks first, then script functions, each list in the order added)
// and unregisters the id. Destroy callbacks given as script functions are tested for life before
// each call, so a cell that outlives its VM (a VM restart) skips them instead of calling into a dead
// VM. Nothing runs while the application quits: the registry goes with the process. It also keeps
// the object's resource path and kind and the name of the owning script file. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "lua/FunctionHandle.h"

namespace Game::Vek {

class PoolCell : public vessa::Behaviour {
    VESSA_OBJECT(PoolCell, vessa::Behaviour)
public:
    // A destroy callback taking the cell. std::function has no equality, so each callback carries
    // an identity for add-once and remove: a key chosen by framework code, or, for a script
    // function, the function itself.
    class DestroyCall {
    public:
        DestroyCall() = default;
        DestroyCall(const void* key, std::function<void(PoolCell&)> fn) : key_(key), fn_(std::move(fn)) {}
        explicit DestroyCall(lua::FunctionHandle script) : script_(std::move(script)) {}

        bool empty() const { return script_.IsEmpty() && !fn_; }
        bool isScript() const { return !script_.IsEmpty(); }
        // Something to call: a framework function, or a script function whose VM is alive.
        bool IsCallable() const { return isScript() ? script_.IsAlive() : static_cast<bool>(fn_); }
        void operator()(PoolCell& cell) const;
        bool operator==(const DestroyCall& o) const;

    private:
        const void* key_ = nullptr;
        std::function<void(PoolCell&)> fn_;
        lua::FunctionHandle script_;
    };

    PoolCell() = default;
    // A copy (Instantiate) keeps the resource facts; callbacks and the id belong to the original.
    PoolCell(const PoolCell& o)
        : Behaviour(o), resPath(o.resPath), resType(o.resType), resOwnerLua(o.resOwnerLua) {}

    // ---- stored fields ----
    std::string resPath;
    uint8_t resType = 0;
    std::string resOwnerLua;
    bool bAppQuit = false;

    void SetPath(std::string path, uint8_t type);
    const std::string& GetPath() const { return resPath; }
    void SetOwner(std::string owner) { resOwnerLua = std::move(owner); }

    // Add when not yet present; remove when present. Empty callbacks are ignored.
    void AddOnDestroyCall(const DestroyCall& call);
    void RemoveOnDestroyCall(const DestroyCall& call);
    void AddOnDestroyLuaCall(const lua::FunctionHandle& fn);
    void RemoveOnDestroyLuaCall(const lua::FunctionHandle& fn);

    int instanceID() const { return m_instanceID; }
    size_t destroyCallCount() const { return onDestroyCalls.size(); }
    size_t destroyLuaCallCount() const { return onDestroyLuaCalls.size(); }

protected:
    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    std::vector<lua::FunctionHandle> onDestroyLuaCalls;
    std::vector<DestroyCall> onDestroyCalls;
    int m_instanceID = 0;
};

}  // namespace Game::Vek
