// A multicast event that C++ classes expose to scripts. C++ adds std::function listeners (Add gives
// an id for Remove); scripts reach it as obj.SomeEvent and call :Add(fn) and :Remove(fn), removal
// matching the same script function. Invoke calls a snapshot of the listeners, so listeners added or
// removed while it runs take effect from the next invoke; an exception from a listener propagates to
// the invoker and the remaining listeners of that invoke are skipped. Script listeners whose VM is
// gone are skipped and dropped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lua/FunctionHandle.h"

namespace lua {

class EventBase {
public:
    virtual ~EventBase() = default;
    virtual void AddScript(const FunctionHandle& fn) = 0;
    virtual bool RemoveScript(const FunctionHandle& fn) = 0;
    virtual size_t size() const = 0;
};

template <class... A>
class Event : public EventBase {
public:
    using Listener = std::function<void(A...)>;

    int Add(Listener fn) {
        Prune();
        int id = next_++;
        entries_.push_back({id, std::move(fn), {}});
        return id;
    }
    bool Remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { entries_.clear(); }
    size_t size() const override { return entries_.size(); }

    void Invoke(A... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (!e.script.IsEmpty() && !e.script.IsAlive()) continue;
            e.fn(args...);
        }
    }
    void operator()(A... args) const { Invoke(args...); }

    void AddScript(const FunctionHandle& fn) override {
        if (!fn.IsAlive()) return;
        Prune();
        Listener call = [h = fn](A... args) { h.Call(args...); };
        entries_.push_back({next_++, std::move(call), fn});
    }
    bool RemoveScript(const FunctionHandle& fn) override {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->script.SameValue(fn)) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

private:
    struct Entry {
        int id;
        Listener fn;
        FunctionHandle script;  // empty for C++ listeners
    };
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) { return !e.script.IsEmpty() && !e.script.IsAlive(); });
    }
    std::vector<Entry> entries_;
    int next_ = 1;
};

// Pushes the script face of an event: a userdata with Add, Remove and Count. `resolve` finds the
// event when a script uses it (null once its owner is gone).
void PushEventProxy(lua_State* L, std::function<EventBase*()> resolve, std::string name);

}  // namespace lua
