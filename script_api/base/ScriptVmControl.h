// ScriptVmControl: the script VM host's entries that the script API calls: the live VM state, and the
// restart and release of the VM that scripts request through `CSToLuaInterManager`. The VM host (the
// main component and the VM owner) sets them when it starts and clears them when it goes; while an
// entry is unset there is no host to ask: the facade's restart and release raise a script error, and
// `CSGameIDPool.getLuaDebugTraceInfo` finds no VM. Main thread.
#pragma once

#include <functional>

namespace lua {
class State;
}

namespace Game::Vek {

struct ScriptVmControl {
    // The VM state of the live VM owner, or null.
    static inline std::function<lua::State*()> luaState;
    // MainApp.RestartLuaVm / MainApp.ReleaseLuaVM of the live main component.
    static inline std::function<void()> restartLuaVm;
    static inline std::function<void()> releaseLuaVM;

    static lua::State* CurrentState() { return luaState ? luaState() : nullptr; }
    static void Reset() {
        luaState = nullptr;
        restartLuaVm = nullptr;
        releaseLuaVM = nullptr;
    }
};

}  // namespace Game::Vek
