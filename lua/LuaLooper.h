// The beat looper: the component that drives a State's per-frame script beats. In its first frame it
// fetches the global beat tables "UpdateBeat", "LateUpdateBeat" and "FixedUpdateBeat"; when one is
// missing (or the State never started, so the entries are missing) it reports it and removes
// itself, and the VM runs on without beats. Each frame: the update entry with the scaled and
// unscaled time step, then the release of script references dropped on other threads; after the
// frame's updates: the late-update entry, then one object-release step; each fixed step: the
// fixed-update entry with the fixed step. A script error in an entry is logged with its traceback
// and the looper runs again next frame.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "lua/TableHandle.h"

namespace lua {

class State;
class StateToken;

class LuaLooper : public vessa::Behaviour {
    VESSA_OBJECT(LuaLooper, vessa::Behaviour)
public:
    // Gives the looper its VM; call right after adding the component.
    void SetState(State* state);
    // Adds a looper for `state` to `go`.
    static LuaLooper* AddTo(vessa::GameObject* go, State* state);
    // Stops the looper's routines and destroys it, when `go` carries one.
    static void RemoveLooper(vessa::GameObject* go);

    // True once the beat tables were fetched.
    bool running() const { return running_; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    State* Live() const;
    template <class... A>
    void CallEntry(const FunctionHandle& entry, const TableHandle& beat, const A&... args);
    void Stop(const char* why);

    std::shared_ptr<StateToken> token_;
    TableHandle update_, lateUpdate_, fixedUpdate_;
    bool running_ = false;
};

}  // namespace lua
