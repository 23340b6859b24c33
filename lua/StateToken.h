// The token a State shares with every handle it gives out. It outlives the State: once the VM is
// disposed the token reads dead, and handle calls and releases become no-ops. Releases of registry
// references made on the VM's own thread happen at once; those made on other threads are queued
// under the token's lock and freed by the State's per-frame release step.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

struct lua_State;

namespace lua {

class State;

class StateToken {
public:
    StateToken(lua_State* L, State* state);

    // Main thread only (the thread that created the State).
    lua_State* L() const { return L_; }
    State* state() const { return state_; }

    bool alive() const { return alive_.load(std::memory_order_acquire); }
    // The address of a thread-local byte tells threads apart without a library call (every
    // callback checks it).
    bool OnMainThread() const { return &tThreadMark == mainMark_; }

    // Any thread. Frees a registry reference now on the main thread, queues it on any other; does
    // nothing once the VM is gone.
    void Unref(int ref);
    // Main thread: frees the queued references; returns how many.
    size_t ReleasePending();
    size_t PendingCount();
    // Main thread, before the VM is closed: every later call through the token does nothing.
    void Kill();

private:
    static inline thread_local char tThreadMark = 0;

    lua_State* L_;
    State* state_;
    const char* mainMark_;
    std::atomic<bool> alive_{true};
    std::mutex mu_;
    std::vector<int> pending_;
};

}  // namespace lua
