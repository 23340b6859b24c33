#include "lua/StateToken.h"

#include <lua.hpp>

namespace lua {

StateToken::StateToken(lua_State* L, State* state)
    : L_(L), state_(state), mainMark_(&tThreadMark) {}

void StateToken::Unref(int ref) {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    if (OnMainThread()) {
        if (alive()) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
        return;
    }
    std::lock_guard lock(mu_);
    if (alive()) pending_.push_back(ref);
}

size_t StateToken::ReleasePending() {
    std::vector<int> batch;
    {
        std::lock_guard lock(mu_);
        batch.swap(pending_);
    }
    if (!alive()) return 0;
    for (int ref : batch) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
    return batch.size();
}

size_t StateToken::PendingCount() {
    std::lock_guard lock(mu_);
    return pending_.size();
}

void StateToken::Kill() {
    std::lock_guard lock(mu_);
    alive_.store(false, std::memory_order_release);
    pending_.clear();
}

}  // namespace lua
