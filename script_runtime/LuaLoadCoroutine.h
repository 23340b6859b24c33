// The script wait module "LuaLoadCoroutine": installs the module table of that name in a VM, its routines
// running on the host component LuaLoadCoroutine::LuaLoadCoroutineManagerInternal, and removes it again (see
// ScriptWaitModule for the seven script functions). Meant for loading waits; a nil function is accepted and
// the routine fails when its wait ends.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace lua {
class State;
}

namespace Game::Vek {

class LuaLoadCoroutine {
public:
    // The empty component that owns the module's routines.
    class LuaLoadCoroutineManagerInternal : public vessa::Behaviour {
        VESSA_OBJECT(LuaLoadCoroutineManagerInternal, vessa::Behaviour)
    };

    // Adds a new host to `go` and builds the module table in `state`'s global scope.
    static void AddCortoutine(lua::State& state, vessa::GameObject* go);
    // Stops the routines of this module's hosts on `go` and destroys them; nothing when none.
    static void RemoveCortoutine(vessa::GameObject* go);
    // The host of the latest AddCortoutine, or null once it is gone.
    static LuaLoadCoroutineManagerInternal* mb();
};

}  // namespace Game::Vek
