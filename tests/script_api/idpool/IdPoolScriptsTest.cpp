// Runs every scripts/*.lua next to this file as one test case, in a fresh headless Player and VM with
// the id API registered. A script runs as a coroutine; test.step() yields for one Player frame. A
// script fails by raising an error. Runs are capped in frames and simulated time.
#include <gtest/gtest.h>

#include <filesystem>

#include "IdPoolTestSupport.h"
#include "tests/lua/runner/SteppedScript.h"

namespace Game::Vek::Testing {
namespace {

namespace fs = std::filesystem;

fs::path ScriptDir() {
    return fs::path(VESSA_SOURCE_DIR) / "tests/script_api/idpool/scripts";
}

class IdPoolScript : public IdPoolTest, public ::testing::WithParamInterface<std::string> {};

// Guards: whatever each script checks; the runner itself gives each a fresh scene, VM and registry
// and bounds the run.
TEST_P(IdPoolScript, Passes) {
    std::string source = luatest::ReadTextFile(ScriptDir() / GetParam());
    ASSERT_FALSE(source.empty()) << GetParam();
    luatest::RunSteppedScript(vm().state().L(), source, "@" + GetParam(),
                              [&](double dt) { player_->Step(dt); }, {300, 10000});
}

std::string ScriptName(const ::testing::TestParamInfo<std::string>& info) {
    return luatest::CaseName(fs::path(info.param).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Scripts, IdPoolScript, ::testing::ValuesIn(luatest::LuaScriptsIn(ScriptDir())),
                         ScriptName);

}  // namespace
}  // namespace Game::Vek::Testing
