// LuaRegistrationList: the one ordered list of the class registrations the VM owner runs for every
// new VM, one entry per library with script-visible classes, each after the libraries it uses:
// engine classes, the launcher libraries, the script API libraries, the script runtime (with its VM
// host), the network libraries, device bridges, rendering, UI, developer tools. Libraries this one
// links are called directly; libraries built above it (and the engine's registration) fill their
// slot at start-up with SetSlot. A registration that throws is logged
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
