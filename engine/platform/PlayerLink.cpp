#include "engine/platform/PlayerLink.h"

namespace vessa {

PlayerLink::PlayerLink(std::vector<Hook> hooks) : hooks_(std::move(hooks)) {}

PlayerLink::~PlayerLink() {
    Unlink();
}

Player* PlayerLink::linked() const {
    return token_.expired() ? nullptr : player_;
}

Player* PlayerLink::Ensure() {
    Player* current = Player::Current();
    if (!current) return nullptr;
    if (linked() == current) return current;
    Unlink();
    auto token = std::make_shared<int>(0);
    for (auto& h : hooks_) {
        // The hook's copy of the token is what keeps the link alive; see the header.
        ids_.push_back(current->AddHook(
            h.phase, [fn = h.fn, token] { fn(); }, h.order));
    }
    token_ = token;
    player_ = current;
    return current;
}

void PlayerLink::Unlink() {
    if (Player* p = linked()) {
        for (int id : ids_) p->RemoveHook(id);
    }
    ids_.clear();
    player_ = nullptr;
    token_.reset();
}

}  // namespace vessa
