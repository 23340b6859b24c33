// The enumerator WrapLuaCoroutine gives the scripts: a step routine driven by a script function.
// Each advance calls the function with no arguments; true waits one frame and calls it again, false
// ends the routine, anything else is an error that ends it. Without a function (or once its VM is
// gone) the routine ends at its first advance. An enumerator runs once: starting it a second time
// gives a routine that ends at once, as a finished enumerator would. Main thread only.
#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "lua/FunctionHandle.h"

namespace Game::Vek {

class LuaEnumerator {
public:
    explicit LuaEnumerator(lua::FunctionHandle fn) : fn_(std::move(fn)) {}

    // The routine to start on a component (or to await); it owns the function handle from then on.
    vessa::Routine Run();
    bool started() const { return started_; }

private:
    static vessa::Routine Drive(lua::FunctionHandle fn);

    lua::FunctionHandle fn_;
    bool started_ = false;
};

}  // namespace Game::Vek
