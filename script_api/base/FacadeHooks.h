// FacadeHooks: the services behind `CSToLuaInterManager` that live in subsystems built after it:
// the developer frame-rate overlay on the main component's object, the launcher component's
// game-code and profiler facts, and the platform's full-screen movie player. Their owners set these
// when they exist. An unset `addFrameFPS` means there is no main component (the facade raises a
// script error, as it does for a missing main component); every other unset entry makes its
// operation do nothing (or read false). Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Game::Vek {

struct FacadeHooks {
    // Gets or adds the overlay on the main component's object, loads the log viewer when asked,
    // and shows the overlay.
    static inline std::function<void(bool showReporter)> addFrameFPS;
    // Show(false) on the overlay when the main component's object carries one.
    static inline std::function<void()> hideFrameFPS;
    // SetNetDelay on the overlay's static instance when there is one.
    static inline std::function<void(float value)> showDebugNetDelay;
    static inline std::function<void(int width, int height)> adjustFrameFPSRect;
    static inline std::function<void(bool bUseShadow, const vessa::Vector2& newOffsetX,
                                     const vessa::Vector2& newOffsetY)>
        setKelpFPSShadow;
    // Activates or deactivates the launcher's profiler object when it is set.
    static inline std::function<void(bool bEnable)> enableDebugUWA;
    // ApplicationStart.isKelp of the launcher instance.
    static inline std::function<bool()> launcherIsKelp;
    // Full-screen playback: path, background colour, control mode, scaling mode.
    static inline std::function<void(const std::string& path, const vessa::Color& background, int controlMode,
                                     int scalingMode)>
        playFullScreenMovie;

    static void Reset() {
        addFrameFPS = nullptr;
        hideFrameFPS = nullptr;
        showDebugNetDelay = nullptr;
        adjustFrameFPSRect = nullptr;
        setKelpFPSShadow = nullptr;
        enableDebugUWA = nullptr;
        launcherIsKelp = nullptr;
        playFullScreenMovie = nullptr;
    }
};

}  // namespace Game::Vek
