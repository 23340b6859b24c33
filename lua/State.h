// The Lua VM as the framework uses it: Debian's Lua 5.3 built as C++, so a Lua error unwinds C++
// frames like an exception and destructors run. Creation opens the standard libraries, replaces
// every loader with the replaceable script file hook (require, dofile, loadfile; no loose files,
// no C libraries from disk), installs the binding's own values (int64, uint64, ByteArray, IsNull)
// and then runs the construction hook, which sets globals before any script runs. Start runs the
// binding's base scripts through the file hook. C modules are preload entries opened on their
// first require. Scripts, handles and userdata live on the thread that created the State; handles
// dropped on other threads are freed by ReleasePendingRefs, collected userdata by StepCollect, both
// run each frame by the beat looper.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "lua/FunctionHandle.h"
#include "lua/StateData.h"
#include "lua/TableHandle.h"
#include "lua/Value.h"

namespace lua {

class StateToken;

class State {
public:
    using CreateHook = std::function<void(State&)>;

    explicit State(const CreateHook& onCreate = {});
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The State a lua_State (or any of its threads) belongs to; null after Dispose.
    static State* From(lua_State* L) { return *static_cast<State**>(lua_getextraspace(L)); }

    lua_State* L() const { return L_; }
    bool disposed() const { return L_ == nullptr; }
    const std::shared_ptr<StateToken>& token() const { return token_; }
    StateData& data() { return data_; }

    // Runs the base scripts (BaseScripts::Names(), in order) through the file hook and fetches the
    // beat entries and value-type metatables they define. Throws lua::Exception when one fails.
    void Start();
    bool started() const { return started_; }

    // Runs a script read through the file hook ("LuaCore.lua"); returns what the chunk returned.
    // A missing file, a syntax error or a script error throws lua::Exception.
    std::vector<Value> DoFile(std::string_view fileName);
    std::vector<Value> DoString(std::string_view chunk, std::string_view chunkName = "LuaState.DoString");
    // The script's require: preloads first, then the file hook. Throws lua::Exception on failure.
    Value Require(std::string_view moduleName);

    // Global lookups by name, dotted paths allowed ("Game.Vek.Foo"); raw, so no script code runs.
    // A miss gives an empty handle and, with logMiss, an error line in the engine log.
    FunctionHandle GetFunction(std::string_view name, bool logMiss = true) const;
    TableHandle GetTable(std::string_view name, bool logMiss = true) const;

    template <class T>
    void SetGlobal(std::string_view name, const T& value);

    // A full collection cycle.
    void Collect();
    int GetTop() const;
    void SetTop(int top);
    // Lua heap in use, in bytes.
    size_t MemoryBytes() const;

    // package.preload[name] = opener; opened on the first require of the name.
    void AddPreload(std::string_view name, lua_CFunction opener);
    // Recorded for the file hook (scripts are still only read through it).
    void AddSearchPath(std::string path);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Per-frame release steps (main thread): references dropped on other threads, then objects
    // whose userdata was collected. Each returns how many it released.
    size_t ReleasePendingRefs();
    size_t StepCollect();

    // Beat entries from the base scripts (empty before Start).
    const FunctionHandle& updateEntry() const { return updateEntry_; }
    const FunctionHandle& lateUpdateEntry() const { return lateUpdateEntry_; }
    const FunctionHandle& fixedUpdateEntry() const { return fixedUpdateEntry_; }

    // Closes the VM: handles go dead, userdata finalizers run, the file hook is disposed.
    // Idempotent; the destructor calls it.
    void Dispose();

private:
    // Pushes the global at a dotted path (raw lookups) and returns its Lua type.
    int PushPath(std::string_view name) const;
    std::vector<Value> RunLoaded(int status, std::string_view what);

    lua_State* L_ = nullptr;
    std::shared_ptr<StateToken> token_;
    StateData data_;
    std::vector<std::string> searchPaths_;
    FunctionHandle updateEntry_, lateUpdateEntry_, fixedUpdateEntry_;
    bool started_ = false;
};

}  // namespace lua

#include "lua/Stack.h"

namespace lua {

template <class T>
void State::SetGlobal(std::string_view name, const T& value) {
    if (!L_) return;
    int top = lua_gettop(L_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(L_, name.data(), name.size());
    try {
        Stack<T>::Push(L_, value);
    } catch (...) {
        lua_settop(L_, top);
        throw;
    }
    lua_rawset(L_, -3);  // raw: a script's guard on _G must not run from here
    lua_settop(L_, top);
}

}  // namespace lua
