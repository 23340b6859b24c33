#include "script_runtime/LuaEnumerator.h"

#include <utility>

#include "lua/Exception.h"

namespace Game::Vek {

vessa::Routine LuaEnumerator::Run() {
    started_ = true;
    return Drive(std::exchange(fn_, {}));
}

vessa::Routine LuaEnumerator::Drive(lua::FunctionHandle fn) {
    while (fn.IsAlive()) {
        std::vector<lua::Value> results = fn.CallResults();
        if (results.empty() || results.front().type() != lua::Value::Type::Boolean) {
            std::string got = results.empty() ? "no value" : "a non-boolean value";
            throw lua::Exception("WrapLuaCoroutine: the wrapped function must return a boolean, got " + got);
        }
        if (!results.front().AsBool()) co_return;  // the handle is released with the frame
        co_await vessa::WaitForNextFrame{};
    }
}

}  // namespace Game::Vek
