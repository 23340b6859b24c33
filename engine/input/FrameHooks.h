// Attaches an engine service's per-frame work to the running Player on first use. The engine's
// higher services (input, cameras, UI rebuild, event system, immediate-mode GUI) have no place in
// the Player itself, so each keeps one FrameHooks and calls Ensure() whenever it is used; the hooks
// are installed once per Player and forgotten when that Player shuts down, when the service's
// reset runs, so no state leaks from one Player to the next.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/player/Player.h"

namespace vessa {

class FrameHooks {
public:
    using Installer = std::function<void(Player&)>;
    explicit FrameHooks(Installer install, std::function<void()> reset = {})
        : install_(std::move(install)), reset_(std::move(reset)) {}
    FrameHooks(const FrameHooks&) = delete;

    // Installs the hooks on Player::Current() unless they are there already; false without a Player.
    bool Ensure();
    // True when the hooks are installed on the current Player.
    bool installed() const;

private:
    // A Player is known by its address and by a marker object in its world: a later Player at the
    // same address has a new world, where the old marker is gone.
    struct Entry {
        Player* player;
        Ref<Object> marker;
    };
    Installer install_;
    std::function<void()> reset_;
    std::vector<Entry> players_;  // Players that carry the hooks (nested Players are possible)
    std::vector<Entry> retired_;  // Players shut down but still tearing their world down
};

}  // namespace vessa
