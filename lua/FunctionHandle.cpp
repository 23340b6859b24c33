#include "lua/FunctionHandle.h"

#include <stdexcept>

#include "lua/State.h"
#include "lua/StateToken.h"

namespace lua {

int FunctionHandle::Traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (!msg) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
            msg = lua_tostring(L, -1);
        } else {
            msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
    }
    luaL_traceback(L, L, msg, 1);
    return 1;
}

namespace {

// Splits the handler's text into the error message and the "stack traceback:" part after it.
std::pair<std::string, std::string> SplitTraceback(std::string text) {
    size_t at = text.rfind("\nstack traceback:");
    if (at == std::string::npos) return {std::move(text), {}};
    return {text.substr(0, at), text.substr(at + 1)};
}
}  // namespace

FunctionHandle::FunctionHandle(lua_State* L, int idx)
    : Handle(lua_isfunction(L, idx) ? Handle(L, idx) : Handle()) {}

FunctionHandle::FunctionHandle(Handle h) : Handle(std::move(h)) {}

void FunctionHandle::OffThread() { throw std::logic_error("script function called off the VM's thread"); }

void FunctionHandle::WrongResult(lua_State* L, const char* expected) const {
    throw Exception(std::string("result of script function") + (name().empty() ? "" : " '" + name() + "'") +
                    " is a " + luaL_typename(L, -1) + ", not a " + expected);
}

void FunctionHandle::Raise(Frame& f) {
    size_t len = 0;
    const char* s = lua_tolstring(f.L, -1, &len);
    std::string text = s ? std::string(s, len) : std::string("(error object is not a string)");
    lua_settop(f.L, f.base);
    auto [message, traceback] = SplitTraceback(std::move(text));
    throw Exception(std::move(message), std::move(traceback));
}

std::vector<Value> FunctionHandle::Collect(const Frame& f) {
    std::vector<Value> out;
    int top = lua_gettop(f.L);
    for (int i = f.base + 2; i <= top; ++i) out.push_back(Value::FromStack(f.L, i));
    lua_settop(f.L, f.base);
    return out;
}

std::vector<Value> FunctionHandle::CallList(const std::vector<Value>& args) const {
    Frame f;
    if (!Begin(f)) return {};
    detail::TopGuard guard{f.L, f.base};
    for (const Value& v : args) v.Push(f.L);
    Finish(f, static_cast<int>(args.size()), LUA_MULTRET);
    return Collect(f);
}

FunctionHandle Stack<FunctionHandle>::Get(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return {};
    if (!lua_isfunction(L, idx)) ArgError(L, idx, "function");
    return FunctionHandle(L, idx);
}

void Stack<FunctionHandle>::Push(lua_State* L, const FunctionHandle& h) {
    h.Push(L);
}

}  // namespace lua
