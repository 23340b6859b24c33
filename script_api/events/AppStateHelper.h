// AppStateHelper: forwards the application's focus, pause and quit to three script functions that
// the scripts set on the class (f(hasFocus), f(paused), f()). The main component adds it to its own
// object at start-up, and it lives there for the whole process; the functions keep whatever the
// scripts last set, and one whose VM has been released is skipped. Main thread.
#pragma once

#include "engine/core/Behaviour.h"
#include "lua/FunctionHandle.h"

namespace Game::Vek {

class AppStateHelper : public vessa::Behaviour {
    VESSA_OBJECT(AppStateHelper, vessa::Behaviour)
public:
    AppStateHelper() = default;
    AppStateHelper(const AppStateHelper& o) = default;

    static inline lua::FunctionHandle onApplicationFocus;
    static inline lua::FunctionHandle onApplicationPause;
    static inline lua::FunctionHandle onApplicationQuit;

    // The three functions dropped (tests; a new VM sets its own).
    static void ResetFunctions();

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace Game::Vek
