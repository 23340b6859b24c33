// The script wait module "LuaUpdateCoroutine": installs the module table of that name in a VM, its routines
// running on the host component LuaUpdateCoroutine::LuaUpdateManagerInternal, and removes it again (see
// ScriptWaitModule for the seven script functions). Meant for update waits; a nil function is accepted and
// the routine fails when its wait ends.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace lua {
class State;
}

namespace Game::Vek {

class LuaUpdateCoroutine {
public:
    // The empty component that owns the module's routines.
    class LuaUpdateManagerInternal : public vessa::Behaviour {
        VESSA_OBJECT(LuaUpdateManagerInternal, vessa::Behaviour)
    };

    // Adds a new host to `go` and builds the module table in `state`'s global scope.
    static void AddCortoutine(lua::State& state, vessa::GameObject* go);
    // Stops the routines of this module's hosts on `go` and destroys them; nothing when none.
    static void RemoveCortoutine(vessa::GameObject* go);
    // The host of the latest AddCortoutine, or null once it is gone.
    static LuaUpdateManagerInternal* mb();
};

}  // namespace Game::Vek
