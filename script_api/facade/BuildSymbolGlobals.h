// BuildSymbolGlobals: the 28 build-symbol globals ("VESSA_ANDROID", "ISPCSDK_Steam", ...) that the
// VM host sets as booleans while each VM state is created, before any script runs, in a fixed order.
// Their values come from the facade's flags (CSToLuaInterManager), read at the moment of the call,
// so the VM host and the scripts' reads of the flags always agree. Main thread.
#pragma once

#include <string_view>
#include <vector>

namespace lua {
class State;
}

namespace Game::Vek {

class BuildSymbolGlobals {
public:
    struct Symbol {
        std::string_view name;
        bool value;
    };

    // The globals in the order they are set.
    static std::vector<Symbol> Current();
    // Sets them on the state (for the state's creation hook).
    static void Apply(lua::State& state);
};

}  // namespace Game::Vek
