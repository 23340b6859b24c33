// Hands work from the network code's threads to the main thread (the frame's message step).
#pragma once

#include <functional>

namespace Game::Vek {

struct NetDispatch {
    // Any thread. Dropped (false) when no frame loop is running.
    static bool RunOnMainThread(std::function<void()> fn);
};

}  // namespace Game::Vek
