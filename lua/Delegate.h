// The delegate adapter: a script function passed where C++ takes a std::function becomes a callable
// holding a counted FunctionHandle. Each call first tests the handle for life, so a callback that
// outlives its VM (or was disposed) quietly does nothing and returns a default result. A script
// error inside it reaches the C++ caller as lua::Exception. A std::function pushed to scripts
// becomes a callable script function.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "lua/Callable.h"
#include "lua/FunctionHandle.h"
#include "lua/Objects.h"
#include "lua/StackFwd.h"

namespace lua {

namespace detail {
// Defined in lua/Function.h.
template <class R, class... A>
std::unique_ptr<Callable> MakeStdFunctionCallable(std::function<R(A...)> f);
}  // namespace detail

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
    static constexpr const char* kName = "function";
    static bool Is(lua_State* L, int idx) { return lua_isfunction(L, idx) || lua_isnoneornil(L, idx); }
    static std::function<R(A...)> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return {};
        if (!lua_isfunction(L, idx)) ArgError(L, idx, "function");
        return [h = FunctionHandle(L, idx)](A... args) -> R {
            if constexpr (std::is_void_v<R>) {
                h.Call(args...);
            } else {
                return h.template Invoke<R>(args...);
            }
        };
    }
    static void Push(lua_State* L, const std::function<R(A...)>& f) {
        if (!f) {
            lua_pushnil(L);
            return;
        }
        PushOwnedCallable(L, detail::MakeStdFunctionCallable<R, A...>(f));
    }
};

}  // namespace lua
