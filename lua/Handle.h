// A counted reference from C++ to one Lua value, kept in the VM's registry. Copies share one
// reference and one count; the last copy to go releases the registry slot (at once on the main
// thread, through the State's release queue on any other). The handle holds a token of its VM, so
// once the VM is disposed every operation on it quietly does nothing. Dispose frees the reference
// for every copy at once. FunctionHandle and TableHandle add calls and field access.
#pragma once

#include <atomic>
#include <memory>
#include <string>

struct lua_State;

namespace lua {

class State;
class StateToken;

class Handle {
public:
    Handle() = default;
    // References the value at `idx` of L (a nil or absent value gives an empty handle).
    Handle(lua_State* L, int idx);
    Handle(const Handle& o);
    Handle(Handle&& o) noexcept : d_(o.d_) { o.d_ = nullptr; }
    Handle& operator=(const Handle& o);
    Handle& operator=(Handle&& o) noexcept;
    ~Handle() { Release(); }

    // Holds a value and its VM is still alive. Any thread.
    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }
    bool IsEmpty() const { return d_ == nullptr; }

    // Main thread: frees the reference now; every copy reads dead afterwards.
    void Dispose();
    // Main thread: pushes the value onto L (a thread of the same VM), or nil when dead.
    void Push(lua_State* L) const;
    // The VM's main thread, or null when dead.
    lua_State* L() const;
    State* state() const;
    // Copies sharing this reference (0 for an empty handle).
    int RefCount() const;
    // Name used in diagnostics (wait modules name their handles after the operation).
    const std::string& name() const;
    void SetName(std::string name);
    // Both alive, of one VM, and the referenced values are raw-equal.
    bool SameValue(const Handle& o) const;

protected:
    struct Data {
        std::shared_ptr<StateToken> token;
        std::atomic<int> ref;
        std::atomic<int> count{1};
        std::string name;
    };
    void Release();
    int ref() const;
    Data* d_ = nullptr;
};

}  // namespace lua
