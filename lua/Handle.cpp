#include "lua/Handle.h"

#include <lua.hpp>

#include "lua/State.h"
#include "lua/StateToken.h"

namespace lua {

Handle::Handle(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return;
    State* s = State::From(L);
    if (!s) return;
    lua_pushvalue(L, idx);
    int r = luaL_ref(L, LUA_REGISTRYINDEX);
    d_ = new Data{s->token(), {r}, {1}, {}};
}

Handle::Handle(const Handle& o) : d_(o.d_) {
    if (d_) d_->count.fetch_add(1, std::memory_order_relaxed);
}

Handle& Handle::operator=(const Handle& o) {
    if (d_ != o.d_) {
        Release();
        d_ = o.d_;
        if (d_) d_->count.fetch_add(1, std::memory_order_relaxed);
    }
    return *this;
}

Handle& Handle::operator=(Handle&& o) noexcept {
    if (this != &o) {
        Release();
        d_ = o.d_;
        o.d_ = nullptr;
    }
    return *this;
}

void Handle::Release() {
    if (!d_) return;
    if (d_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        d_->token->Unref(d_->ref.exchange(LUA_NOREF));
        delete d_;
    }
    d_ = nullptr;
}

int Handle::ref() const {
    return d_ ? d_->ref.load(std::memory_order_acquire) : LUA_NOREF;
}

bool Handle::IsAlive() const {
    return d_ && ref() != LUA_NOREF && d_->token->alive();
}

void Handle::Dispose() {
    if (d_) d_->token->Unref(d_->ref.exchange(LUA_NOREF));
}

void Handle::Push(lua_State* L) const {
    if (IsAlive()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref());
    } else {
        lua_pushnil(L);
    }
}

lua_State* Handle::L() const {
    return IsAlive() ? d_->token->L() : nullptr;
}

State* Handle::state() const {
    return IsAlive() ? d_->token->state() : nullptr;
}

int Handle::RefCount() const {
    return d_ ? d_->count.load(std::memory_order_relaxed) : 0;
}

const std::string& Handle::name() const {
    static const std::string empty;
    return d_ ? d_->name : empty;
}

void Handle::SetName(std::string name) {
    if (d_) d_->name = std::move(name);
}

bool Handle::SameValue(const Handle& o) const {
    if (!IsAlive() || !o.IsAlive() || d_->token != o.d_->token) return false;
    if (d_ == o.d_) return true;
    lua_State* L = d_->token->L();
    Push(L);
    o.Push(L);
    bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

}  // namespace lua
