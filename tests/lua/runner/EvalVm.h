// A started VM for tests that drive the binding from C++: no file hook, the engine classes and the
// caller's registration. Eval runs a chunk and gives its first result; a raised error is a test
// failure and gives nil. Destroying it drops the VM and the file hook again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lua/Binding.h"

namespace luatest {

class EvalVm {
public:
    EvalVm(const std::function<void(lua::Registry&)>& registerMore, std::string chunkName);
    ~EvalVm();
    EvalVm(const EvalVm&) = delete;
    EvalVm& operator=(const EvalVm&) = delete;

    lua::Value Eval(const std::string& code);
    lua::State& state() { return *state_; }

private:
    std::unique_ptr<lua::State> state_;
    std::string chunkName_;
};

}  // namespace luatest
