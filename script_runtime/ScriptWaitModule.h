// The shared implementation of the three script wait modules (LuaCoroutine, LuaLoadCoroutine,
// LuaUpdateCoroutine). Install builds a module table in a VM's global scope with the seven script
// functions (WaitForSeconds, WaitForFixedUpdate, WaitForEndOfFrame, Yield, StopCoroutine,
// StopAllCoroutine, WrapLuaCoroutine), whose routines all run on one host component, so a family of
// waits can be stopped without touching the others. A wait starts a routine that owns a counted
// handle on the script function, calls it once after the wait and then ends; stopping or failing
// frees the handle with the routine. The function never runs inside the call that asked for it. A
// call made after the host was removed is a script error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace lua {
class Registry;
class State;
}  // namespace lua

namespace Game::Vek {

struct WaitModuleConfig {
    std::string moduleName;    // the global table scripts use
    bool nameHandles = false;  // name each function handle after its operation (diagnostics)
    // true: a nil function is a script error at the call; false: accepted, and the routine fails
    // when its wait ends.
    bool nilFunctionIsError = false;
};

class ScriptWaitModule {
public:
    // Builds the module table of `config` in `state`, its routines running on `host`.
    static void Install(lua::State& state, vessa::Behaviour* host, const WaitModuleConfig& config);
    // Stops every routine of each host and destroys it (end of frame; calls fail from now on).
    static void Remove(const std::vector<vessa::Behaviour*>& hosts);
    // Registers the routine-handle and enumerator classes the modules push, unless registered.
    static void RegisterTypes(lua::Registry& reg);
};

}  // namespace Game::Vek
