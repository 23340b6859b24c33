// LuaRegistrationList: the one ordered list of the class registrations the VM owner runs for every
// new VM, one entry per framework folder: engine classes, launcher, script runtime, VM host, script
// API (helpers, core, spatial), networking, downloads, device bridges, rendering, UI. Folders this
// library links are called directly; folders built above it (and the engine's registration, which
// does not exist yet) fill their slot at start-up with SetSlot. A registration that throws is logged
// as an exception and the others still run. Main thread.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace lua {
class Registry;
}

class LuaRegistrationList {
public:
    using Register = std::function<void(lua::Registry&)>;

    // The entries, in the order they run.
    static std::vector<std::string_view> Order();
    // Fills (or, with an empty function, clears) an open slot; false for an unknown name or an
    // entry this library fills itself.
    static bool SetSlot(std::string_view name, Register fn);
    static void ClearSlots();

    static void RunAll(lua::Registry& reg);
};
