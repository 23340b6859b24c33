#include "net/transport/NetDispatch.h"

#include "engine/player/Player.h"
#include "script_runtime/Loom.h"

namespace Game::Vek {

bool NetDispatch::RunOnMainThread(std::function<void()> fn) {
    // Through the dispatcher when it exists (the client's normal road), else straight to the frame
    // loop's queue (tests and tools that run without the script runtime).
    if (Loom::Instance()) {
        Loom::RunOnMainThread(std::move(fn));
        return true;
    }
    if (vessa::Player* p = vessa::Player::Current()) {
        p->Post(std::move(fn));
        return true;
    }
    return false;
}

}  // namespace Game::Vek
