// Ties a service's frame hooks to whichever Player is current. Services that outlive a Player
// (native messages, web requests, quit callbacks) call Ensure() from their main-thread entry
// points; the hooks are added once per Player. Every hook holds a copy of one token, so when the
// Player tears its hooks down the token dies with them and the next Player, even one built at the
// same address, is hooked anew. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/player/Player.h"

namespace vessa {

class PlayerLink {
public:
    struct Hook {
        PlayerPhase phase;
        int order;
        std::function<void()> fn;
    };

    explicit PlayerLink(std::vector<Hook> hooks);
    ~PlayerLink();
    PlayerLink(const PlayerLink&) = delete;
    PlayerLink& operator=(const PlayerLink&) = delete;

    // Hooks into the current Player when not already hooked to it; gives that Player, or null
    // when there is none.
    Player* Ensure();
    // The Player hooked to and still alive, or null.
    Player* linked() const;
    // Removes the hooks from the linked Player, if any.
    void Unlink();

private:
    std::vector<Hook> hooks_;
    Player* player_ = nullptr;
    std::weak_ptr<int> token_;
    std::vector<int> ids_;
};

}  // namespace vessa
