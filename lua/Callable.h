// The C++ side of every script-callable binding function. A Callable reads its arguments from the
// Lua stack, calls one C++ function and pushes the results. Dispatch is the lua_CFunction behind
// each closure (upvalue 1: the Callable). Protect is the single boundary where C++ exceptions turn
// into script errors: the exception is caught, its text copied to the Lua stack, and lua_error is
// raised only after every C++ object of the call is gone. Lua's own errors (thrown as pointers by
// Lua built as C++) pass through untouched. OverloadSet picks among same-named overloads by the
// count and the Lua type of the arguments.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

namespace lua {

class Callable {
public:
    explicit Callable(std::string name) : name_(std::move(name)) {}
    virtual ~Callable() = default;

    // Reads the arguments (raising a script error for bad ones), calls, pushes the results and
    // returns their count.
    virtual int Invoke(lua_State* L) = 0;
    // Whether the arguments now on the stack fit this overload (count and Lua types).
    virtual bool Matches(lua_State* L) const { return true; }
    // Parameter types as scripts see them, e.g. "(number, string)", for diagnostics.
    virtual std::string Signature() const { return "(...)"; }

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class OverloadSet : public Callable {
public:
    using Callable::Callable;
    void Add(std::unique_ptr<Callable> c) { overloads_.push_back(std::move(c)); }
    size_t size() const { return overloads_.size(); }
    int Invoke(lua_State* L) override;

private:
    std::vector<std::unique_ptr<Callable>> overloads_;
};

// Runs f() (returning a result count); a C++ exception becomes a script error, raised after f's
// objects are destroyed. The error text is prefixed with the calling script's position.
template <class F>
int Protect(lua_State* L, F&& f) {
    bool failed = false;
    int n = 0;
    try {
        n = f();
    } catch (void*) {
        throw;  // a Lua error on its way to its protected call
    } catch (const std::exception& e) {
        failed = true;
        luaL_where(L, 1);
        lua_pushstring(L, e.what());
        lua_concat(L, 2);
    } catch (...) {
        failed = true;
        luaL_where(L, 1);
        lua_pushliteral(L, "unknown C++ exception");
        lua_concat(L, 2);
    }
    if (failed) return lua_error(L);
    return n;
}

inline int InvokeProtected(lua_State* L, Callable* c) {
    return Protect(L, [&] { return c->Invoke(L); });
}

// The lua_CFunction of every bound function: upvalue 1 holds the Callable.
int Dispatch(lua_State* L);
// Pushes a closure calling c (c must outlive the VM's use of it; the State owns registered ones).
void PushCallable(lua_State* L, Callable* c);
// Pushes a closure that owns c (freed when the closure is collected).
void PushOwnedCallable(lua_State* L, std::unique_ptr<Callable> c);

}  // namespace lua
