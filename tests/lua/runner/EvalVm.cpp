#include "tests/lua/runner/EvalVm.h"

#include <gtest/gtest.h>

#include <exception>

#include "tests/lua/runner/EngineBindings.h"

namespace luatest {

EvalVm::EvalVm(const std::function<void(lua::Registry&)>& registerMore, std::string chunkName)
    : chunkName_(std::move(chunkName)) {
    lua::FileHook::Install(nullptr);
    state_ = std::make_unique<lua::State>();
    state_->Start();
    lua::Registry reg(*state_);
    RegisterTestEngine(reg);
    if (registerMore) registerMore(reg);
}

EvalVm::~EvalVm() {
    state_.reset();
    lua::FileHook::Install(nullptr);
}

lua::Value EvalVm::Eval(const std::string& code) {
    try {
        auto results = state_->DoString(code, chunkName_);
        return results.empty() ? lua::Value() : results[0];
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return {};
    }
}

}  // namespace luatest
