#include "engine/input/FrameHooks.h"

#include <algorithm>
#include <climits>

namespace vessa {

namespace {
class FrameHooksMarker : public Object {
    VESSA_OBJECT(FrameHooksMarker, Object)
public:
    FrameHooksMarker() : Object("FrameHooksMarker") {}
};
}  // namespace

bool FrameHooks::Ensure() {
    Player* p = Player::Current();
    if (!p) return false;
    std::erase_if(players_, [](const Entry& e) { return !e.marker; });
    std::erase_if(retired_, [](const Entry& e) { return !e.marker; });
    for (const Entry& e : players_)
        if (e.player == p) return true;
    // A Player that already shut down is destroying its world: components going away must not
    // install hooks on it again.
    for (const Entry& e : retired_)
        if (e.player == p) return false;
    Entry entry{p, Ref<Object>(Object::New<FrameHooksMarker>())};
    players_.push_back(entry);
    install_(*p);
    p->AddHook(PlayerPhase::Quit, [this, p] {
        auto it = std::find_if(players_.begin(), players_.end(), [p](const Entry& e) { return e.player == p; });
        if (it != players_.end()) {
            retired_.push_back(*it);
            players_.erase(it);
        }
        if (reset_) reset_();
    }, INT_MAX);
    return true;
}

bool FrameHooks::installed() const {
    Player* p = Player::Current();
    for (const Entry& e : players_)
        if (e.player == p && e.marker) return true;
    return false;
}

}  // namespace vessa
