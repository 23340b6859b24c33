// A counted handle to a script function. Calls run in protected mode with a traceback handler; a
// script error becomes lua::Exception carrying the message and the traceback. Calling a dead handle
// (disposed, or its VM gone) does nothing and gives default results. Arguments and results cross
// by the binding's value rules (lua/Stack.h). Main thread only, except copying and dropping.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <lua.hpp>

#include "lua/Exception.h"

#include "lua/Handle.h"
#include "lua/StateToken.h"
#include "lua/StackFwd.h"
#include "lua/Value.h"

namespace lua {

class FunctionHandle : public Handle {
public:
    FunctionHandle() = default;
    // References the function at idx; anything else gives an empty handle.
    FunctionHandle(lua_State* L, int idx);
    explicit FunctionHandle(Handle h);

    // Calls with the arguments; results are dropped.
    template <class... A>
    void Call(const A&... args) const;
    // Calls and converts the first result to R (a result of another type throws lua::Exception).
    template <class R, class... A>
    R Invoke(const A&... args) const;
    // Calls and returns every result.
    template <class... A>
    std::vector<Value> CallResults(const A&... args) const;
    std::vector<Value> CallList(const std::vector<Value>& args) const;

    // The pieces the templates are built from, for callers that push their own arguments.
    struct Frame {
        lua_State* L = nullptr;
        int base = 0;  // stack top before the call
    };
    // Pushes the traceback handler and the function; false (nothing pushed) when dead. Throws
    // std::logic_error off the VM's thread.
    bool Begin(Frame& f) const {
        // One reading of the handle's state for both the liveness test and the push.
        if (!d_) return false;
        int ref = d_->ref.load(std::memory_order_acquire);
        StateToken* token = d_->token.get();
        if (ref == LUA_NOREF || !token->alive()) return false;
        // The VM is single-threaded; a call from a worker would corrupt it.
        if (!token->OnMainThread()) OffThread();
        lua_State* L = token->L();
        f.L = L;
        f.base = lua_gettop(L);
        lua_pushcfunction(L, &Traceback);
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        return true;
    }
    // Runs the call with the nargs values pushed since Begin. On a script error restores the stack
    // and throws lua::Exception; on success leaves nresults values (LUA_MULTRET: all) on top.
    void Finish(Frame& f, int nargs, int nresults) const {
        int status = lua_pcall(f.L, nargs, nresults, f.base + 1);
        if (status != LUA_OK) Raise(f);
    }
    // Copies the results above f.base + 1 and restores the stack.
    static std::vector<Value> Collect(const Frame& f);

    // Message handler of every protected call made from C++: the error text plus the script traceback.
    static int Traceback(lua_State* L);

private:
    [[noreturn]] static void OffThread();
    // The failed call's error object on top: restores the stack and throws lua::Exception.
    [[noreturn]] static void Raise(Frame& f);
    [[noreturn]] void WrongResult(lua_State* L, const char* expected) const;
};

}  // namespace lua

#include "lua/Stack.h"

namespace lua {

namespace detail {
// Restores the stack top on the way out, also when pushing an argument throws.
struct TopGuard {
    lua_State* L;
    int top;
    ~TopGuard() {
        if (L) lua_settop(L, top);
    }
};
}  // namespace detail

template <class... A>
void FunctionHandle::Call(const A&... args) const {
    Frame f;
    if (!Begin(f)) return;
    detail::TopGuard guard{f.L, f.base};
    (Stack<std::decay_t<A>>::Push(f.L, args), ...);
    Finish(f, static_cast<int>(sizeof...(A)), 0);
}

template <class R, class... A>
R FunctionHandle::Invoke(const A&... args) const {
    using D = std::remove_cvref_t<R>;
    static_assert(!std::is_same_v<D, std::string_view> && !std::is_same_v<D, const char*>,
                  "a view into a script string would outlive it; take std::string");
    Frame f;
    if (!Begin(f)) return R{};
    detail::TopGuard guard{f.L, f.base};
    (Stack<std::decay_t<A>>::Push(f.L, args), ...);
    Finish(f, static_cast<int>(sizeof...(A)), 1);
    if constexpr (std::is_same_v<D, double>) {
        // The type test once (Get would repeat it), then the read.
        if (lua_type(f.L, -1) != LUA_TNUMBER) WrongResult(f.L, Stack<D>::kName);
        return lua_tonumber(f.L, -1);
    } else {
        if (!Stack<D>::Is(f.L, -1)) WrongResult(f.L, Stack<D>::kName);
        return Stack<D>::Get(f.L, -1);
    }
}

template <class... A>
std::vector<Value> FunctionHandle::CallResults(const A&... args) const {
    Frame f;
    if (!Begin(f)) return {};
    detail::TopGuard guard{f.L, f.base};
    (Stack<std::decay_t<A>>::Push(f.L, args), ...);
    Finish(f, static_cast<int>(sizeof...(A)), LUA_MULTRET);
    return Collect(f);
}

}  // namespace lua
