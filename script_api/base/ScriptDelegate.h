// ScriptDelegate: one handler slot of the event components. A slot holds nothing, a framework
// function, or a script function; scripts set and read slots directly (a script function set on a
// slot reads back as that same function). A call of an empty slot, or of a script function whose
// VM has been released, does nothing: IsCallable() tells beforehand, so a slot that outlives its
// VM (a VM restart) is skipped instead of calling into a dead state. A script error raised inside
// the handler reaches the caller as lua::Exception. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "lua/Delegate.h"
#include "lua/FunctionHandle.h"
#include "lua/Objects.h"
#include "lua/Stack.h"

namespace Game::Vek {

template <class... A>
class ScriptDelegate {
public:
    using Function = std::function<void(A...)>;

    ScriptDelegate() = default;
    ScriptDelegate(std::nullptr_t) {}  // NOLINT: reads as "no handler"
    // Framework handlers: any callable taking the slot's arguments.
    template <class F>
    requires(std::is_invocable_v<F&, A...> && !std::is_same_v<std::decay_t<F>, ScriptDelegate> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t>) ScriptDelegate(F fn)
        : fn_(std::move(fn)) {}  // NOLINT
    explicit ScriptDelegate(lua::FunctionHandle script) : script_(std::move(script)) {}

    // Something is stored (perhaps a script function of a released VM).
    bool IsSet() const { return static_cast<bool>(fn_) || !script_.IsEmpty(); }
    explicit operator bool() const { return IsSet(); }
    // Something that can run: a framework function, or a script function whose VM is alive.
    bool IsCallable() const { return fn_ ? true : script_.IsAlive(); }

    // Calls the handler when it can run; otherwise nothing.
    void operator()(A... args) const {
        if (fn_) {
            fn_(args...);
        } else if (script_.IsAlive()) {
            script_.Call(args...);
        }
    }

    const lua::FunctionHandle& script() const { return script_; }
    const Function& function() const { return fn_; }

private:
    Function fn_;
    lua::FunctionHandle script_;
};

}  // namespace Game::Vek

namespace lua {

// A slot crosses as a function or nil: a script function as itself, a framework handler as a
// callable function.
template <class... A>
struct Stack<Game::Vek::ScriptDelegate<A...>> {
    using D = Game::Vek::ScriptDelegate<A...>;
    static constexpr const char* kName = "function";
    static bool Is(lua_State* L, int idx) { return lua_isfunction(L, idx) || lua_isnoneornil(L, idx); }
    static D Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return {};
        if (!lua_isfunction(L, idx)) ArgError(L, idx, "function");
        return D(FunctionHandle(L, idx));
    }
    static void Push(lua_State* L, const D& d) {
        if (!d.script().IsEmpty()) {
            Stack<FunctionHandle>::Push(L, d.script());
        } else if (d.function()) {
            Stack<std::function<void(A...)>>::Push(L, d.function());
        } else {
            lua_pushnil(L);
        }
    }
};

}  // namespace lua
