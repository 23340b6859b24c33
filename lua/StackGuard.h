// Debug-build check that a piece of C++ code leaves the Lua stack as it found it (plus `expected`
// values). Compiled out when NDEBUG is set.
#pragma once

#include <cassert>

#include <lua.hpp>

namespace lua {

class StackGuard {
public:
#ifndef NDEBUG
    explicit StackGuard(lua_State* L, int expected = 0) : L_(L), top_(lua_gettop(L)), expected_(expected) {}
    ~StackGuard() {
        assert(lua_gettop(L_) == top_ + expected_ && "Lua stack left unbalanced");
    }

private:
    lua_State* L_;
    int top_;
    int expected_;
#else
    explicit StackGuard(lua_State*, int = 0) {}
#endif
};

}  // namespace lua
