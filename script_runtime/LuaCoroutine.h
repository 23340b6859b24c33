// The script wait module "LuaCoroutine": installs the module table of that name in a VM, its routines
// running on the host component LuaCoroutine::LuaCoroutineInternal, and removes it again (see
// ScriptWaitModule for the seven script functions). Names each function handle after its operation, and a nil
// function is a script error at the call.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace lua {
class State;
}

namespace Game::Vek {

class LuaCoroutine {
public:
    // The empty component that owns the module's routines.
    class LuaCoroutineInternal : public vessa::Behaviour {
        VESSA_OBJECT(LuaCoroutineInternal, vessa::Behaviour)
    };

    // Adds a new host to `go` and builds the module table in `state`'s global scope.
    static void AddCortoutine(lua::State& state, vessa::GameObject* go);
    // Stops the routines of this module's hosts on `go` and destroys them; nothing when none.
    static void RemoveCortoutine(vessa::GameObject* go);
    // The host of the latest AddCortoutine, or null once it is gone.
    static LuaCoroutineInternal* mb();
};

}  // namespace Game::Vek
