// Runs every scripts/*.lua next to this file as one test case, each in a fresh headless Player with a
// mounted device, fresh stand-ins and a VM with the bridges registered. A script runs as a coroutine;
// test.step() yields for one Player frame. A script fails by raising an error. Runs are capped in
// frames and simulated time.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/bridges/BridgesTestSupport.h"
#include "tests/lua/runner/SteppedScript.h"

namespace Game::Vek::Testing {
namespace {

namespace fs = std::filesystem;

fs::path ScriptDir() {
    return fs::path(VESSA_SOURCE_DIR) / "tests/bridges/scripts";
}

class BridgesScript : public BridgesTest, public ::testing::WithParamInterface<std::string> {};

// Guards: whatever each script checks; the runner itself gives each a fresh device, stand-ins and
// VM and bounds the run.
TEST_P(BridgesScript, Passes) {
    std::string source = luatest::ReadTextFile(ScriptDir() / GetParam());
    ASSERT_FALSE(source.empty()) << GetParam();
    luatest::RunSteppedScript(vm().state().L(), source, "@" + GetParam(),
                              [&](double dt) { player_->Step(dt); }, {300, 10000});
}

std::string ScriptName(const ::testing::TestParamInfo<std::string>& info) {
    return luatest::CaseName(fs::path(info.param).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Scripts, BridgesScript, ::testing::ValuesIn(luatest::LuaScriptsIn(ScriptDir())),
                         ScriptName);

}  // namespace
}  // namespace Game::Vek::Testing
