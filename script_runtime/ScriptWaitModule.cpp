#include "script_runtime/ScriptWaitModule.h"

#include <stdexcept>

#include "lua/Binding.h"
#include "script_runtime/LuaEnumerator.h"

namespace Game::Vek {

namespace {

using vessa::Routine;

struct Context {
    WaitModuleConfig config;
    vessa::Ref<vessa::Behaviour> host;

    vessa::Behaviour* Host(const char* op) const {
        vessa::Behaviour* h = host.Get();
        if (!h || h->IsDestroyPending())
            throw std::runtime_error(config.moduleName + "." + op + ": the module's host component is gone");
        return h;
    }
};

// Calls the routine's function once (a dead VM's function is skipped quietly).
void CallOnce(const lua::FunctionHandle& fn, const std::string& what) {
    if (fn.IsEmpty()) throw lua::Exception(what + ": attempt to call a nil value");
    if (fn.IsAlive()) fn.Call();
}

// Whether the first step is still running inside the script's call; set false once the call has
// the routine handle, so a wait that is already over still defers the function by one frame.
using InCall = std::shared_ptr<bool>;

Routine AfterSeconds(float seconds, lua::FunctionHandle fn, std::string what) {
    co_await vessa::WaitForSeconds(seconds);
    CallOnce(fn, what);
}

Routine AfterFixedUpdate(lua::FunctionHandle fn, std::string what) {
    co_await vessa::WaitForFixedUpdate{};
    CallOnce(fn, what);
}

Routine AfterEndOfFrame(lua::FunctionHandle fn, std::string what) {
    co_await vessa::WaitForEndOfFrame{};
    CallOnce(fn, what);
}

struct YieldTarget {
    enum class Kind { Frame, Enumerator, Routine, Async, Seconds, SecondsRealtime, FixedUpdate, EndOfFrame };
    Kind kind = Kind::Frame;
    std::shared_ptr<LuaEnumerator> enumerator;
    vessa::RoutineHandle routine;
    vessa::AsyncOperationPtr op;
    float seconds = 0;
};

Routine AfterYield(YieldTarget t, InCall inCall, lua::FunctionHandle fn, std::string what) {
    using K = YieldTarget::Kind;
    switch (t.kind) {
        case K::Enumerator:
            co_await t.enumerator->Run();
            break;
        case K::Routine:
            co_await t.routine;
            break;
        case K::Async:
            co_await t.op;
            break;
        case K::Seconds:
            co_await vessa::WaitForSeconds(t.seconds);
            break;
        case K::SecondsRealtime:
            co_await vessa::WaitForSecondsRealtime(t.seconds);
            break;
        case K::FixedUpdate:
            co_await vessa::WaitForFixedUpdate{};
            break;
        case K::EndOfFrame:
            co_await vessa::WaitForEndOfFrame{};
            break;
        case K::Frame:
            co_await vessa::WaitForNextFrame{};
            break;
    }
    if (*inCall) co_await vessa::WaitForNextFrame{};
    CallOnce(fn, what);
}

template <class T>
bool IsA(lua_State* L, int idx, T*& out) {
    return lua_type(L, idx) == LUA_TUSERDATA && lua::detail::CastTo(L, idx, out) == lua::CastResult::Ok;
}

// What Yield waits for: an enumerator, a routine, an asynchronous operation or an engine wait
// instruction (when those classes are registered); anything else, nil included, waits one frame.
YieldTarget ReadYieldTarget(lua_State* L, int idx) {
    using K = YieldTarget::Kind;
    YieldTarget t;
    LuaEnumerator* en = nullptr;
    vessa::RoutineHandle* rh = nullptr;
    vessa::AsyncOperation* op = nullptr;
    vessa::WaitForSeconds* ws = nullptr;
    vessa::WaitForSecondsRealtime* wr = nullptr;
    vessa::WaitForFixedUpdate* wf = nullptr;
    vessa::WaitForEndOfFrame* we = nullptr;
    if (IsA(L, idx, en)) {
        t.kind = K::Enumerator;
        t.enumerator = lua::Stack<std::shared_ptr<LuaEnumerator>>::Get(L, idx);
    } else if (IsA(L, idx, rh)) {
        t.kind = K::Routine;
        t.routine = *rh;
    } else if (IsA(L, idx, op)) {
        t.kind = K::Async;
        t.op = lua::Stack<std::shared_ptr<vessa::AsyncOperation>>::Get(L, idx);
    } else if (IsA(L, idx, ws)) {
        t.kind = K::Seconds;
        t.seconds = ws->seconds;
    } else if (IsA(L, idx, wr)) {
        t.kind = K::SecondsRealtime;
        t.seconds = wr->seconds;
    } else if (IsA(L, idx, wf)) {
        t.kind = K::FixedUpdate;
    } else if (IsA(L, idx, we)) {
        t.kind = K::EndOfFrame;
    }
    return t;
}

enum class Op {
    WaitForSeconds,
    WaitForFixedUpdate,
    WaitForEndOfFrame,
    Yield,
    StopCoroutine,
    StopAllCoroutine,
    Wrap
};

const char* OpName(Op op) {
    switch (op) {
        case Op::WaitForSeconds:
            return "WaitForSeconds";
        case Op::WaitForFixedUpdate:
            return "WaitForFixedUpdate";
        case Op::WaitForEndOfFrame:
            return "WaitForEndOfFrame";
        case Op::Yield:
            return "Yield";
        case Op::StopCoroutine:
            return "StopCoroutine";
        case Op::StopAllCoroutine:
            return "StopAllCoroutine";
        case Op::Wrap:
            return "WrapLuaCoroutine";
    }
    return "";
}

class WaitCall : public lua::Callable {
public:
    WaitCall(std::shared_ptr<Context> ctx, Op op)
        : lua::Callable(ctx->config.moduleName + "." + OpName(op)), ctx_(std::move(ctx)), op_(op) {}

    int Invoke(lua_State* L) override {
        switch (op_) {
            case Op::WaitForSeconds: {
                vessa::Behaviour* host = ctx_->Host(OpName(op_));
                float seconds = lua::Stack<float>::Get(L, 1);
                return Start(L, host, AfterSeconds(seconds, Function(L, 2, true), name()));
            }
            case Op::WaitForFixedUpdate: {
                vessa::Behaviour* host = ctx_->Host(OpName(op_));
                return Start(L, host, AfterFixedUpdate(Function(L, 1, true), name()));
            }
            case Op::WaitForEndOfFrame: {
                vessa::Behaviour* host = ctx_->Host(OpName(op_));
                return Start(L, host, AfterEndOfFrame(Function(L, 1, true), name()));
            }
            case Op::Yield: {
                vessa::Behaviour* host = ctx_->Host(OpName(op_));
                YieldTarget target = ReadYieldTarget(L, 1);
                lua::FunctionHandle fn = Function(L, 2, true);
                auto inCall = std::make_shared<bool>(true);
                int n = Start(L, host, AfterYield(std::move(target), inCall, std::move(fn), name()));
                *inCall = false;
                return n;
            }
            case Op::StopCoroutine: {
                vessa::Behaviour* host = ctx_->Host(OpName(op_));
                host->StopCoroutine(lua::Stack<vessa::RoutineHandle>::Get(L, 1));
                return 0;
            }
            case Op::StopAllCoroutine:
                ctx_->Host(OpName(op_))->StopAllCoroutines();
                return 0;
            case Op::Wrap: {
                // An absent function makes an enumerator that ends at its first advance.
                lua::FunctionHandle fn = Function(L, 1, false);
                lua::Push(L, std::make_shared<LuaEnumerator>(std::move(fn)));
                return 1;
            }
        }
        return 0;
    }

private:
    // The script function at idx: a counted handle; nil per the module's rule, or always when
    // !waits (WrapLuaCoroutine); anything else is an argument error.
    lua::FunctionHandle Function(lua_State* L, int idx, bool waits) const {
        if (lua_isfunction(L, idx)) {
            lua::FunctionHandle fn(L, idx);
            if (ctx_->config.nameHandles) fn.SetName(OpName(op_));
            return fn;
        }
        if (!lua_isnoneornil(L, idx) || (waits && ctx_->config.nilFunctionIsError))
            lua::ArgError(L, idx, "function");
        return {};
    }

    int Start(lua_State* L, vessa::Behaviour* host, Routine routine) const {
        vessa::RoutineHandle h = host->StartCoroutine(std::move(routine), name());
        if (!h.valid()) throw std::runtime_error(name() + ": the routine could not be started");
        lua::Push(L, h);
        return 1;
    }

    std::shared_ptr<Context> ctx_;
    Op op_;
};

}  // namespace

void ScriptWaitModule::RegisterTypes(lua::Registry& reg) {
    // Opaque to scripts: their only use is StopCoroutine and Yield.
    if (!reg.ClassOf<vessa::RoutineHandle>()) reg.Class<vessa::RoutineHandle>("VessaEngine.Coroutine");
    if (!reg.ClassOf<LuaEnumerator>()) reg.Class<LuaEnumerator>("Game.Vek.LuaEnumerator");
}

void ScriptWaitModule::Install(lua::State& state, vessa::Behaviour* host, const WaitModuleConfig& config) {
    if (state.disposed()) return;
    lua::Registry reg(state);
    RegisterTypes(reg);
    lua_State* L = state.L();
    lua::StackGuard guard(L);
    auto ctx = std::make_shared<Context>(Context{config, vessa::Ref<vessa::Behaviour>(host)});
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_createtable(L, 0, 7);
    for (Op op : {Op::WaitForSeconds, Op::WaitForFixedUpdate, Op::WaitForEndOfFrame, Op::Yield,
                  Op::StopCoroutine, Op::StopAllCoroutine, Op::Wrap}) {
        lua::PushOwnedCallable(L, std::make_unique<WaitCall>(ctx, op));
        lua_setfield(L, -2, OpName(op));
    }
    lua_setfield(L, -2, config.moduleName.c_str());
    lua_pop(L, 1);
}

void ScriptWaitModule::Remove(const std::vector<vessa::Behaviour*>& hosts) {
    for (vessa::Behaviour* host : hosts) {
        if (!host || host->IsDestroyed()) continue;
        host->StopAllCoroutines();
        vessa::Object::Destroy(host);
    }
}

}  // namespace Game::Vek
