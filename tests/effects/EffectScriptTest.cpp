// Runs every scripts/*.lua next to this file as one test case, in a headless Player with a VM that
// has the test engine classes, the "ui" slot's effect registration and the `test` helper.
#include <gtest/gtest.h>

#include <filesystem>

#include "effects/EffectsRegistration.h"
#include "effects/NcEffectQualityControl.h"
#include "engine/log/Logger.h"
#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "lua/Preloads.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/SteppedScript.h"
#include "tests/lua/runner/TestHelper.h"

namespace {

namespace fs = std::filesystem;
using namespace vessa;

fs::path ScriptDir() {
    return fs::path(VESSA_SOURCE_DIR) / "tests/effects/scripts";
}

class EffectScript : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        player_ = std::make_unique<Player>(std::make_unique<ManualClock>());
        RegisterEffectTypes();
        Game::Plugin::NcEffectQualityControl::effectList().clear();
        lua::Preloads::RegisterStandard(state_);
        state_.Start();
        lua::Registry reg(state_);
        luatest::RegisterTestEngine(reg);
        RegisterEffects(reg);
        luatest::RegisterTestHelper(reg, logs_);
    }
    void TearDown() override {
        state_.Dispose();
        player_.reset();
    }
    std::unique_ptr<Player> player_;
    luatest::LogLines logs_;
    lua::State state_;
};

TEST_P(EffectScript, Passes) {
    std::string source = luatest::ReadTextFile(ScriptDir() / GetParam());
    ASSERT_FALSE(source.empty()) << GetParam();
    luatest::RunSteppedScript(state_.L(), source, "@" + GetParam(), [&](double dt) { player_->Step(dt); },
                              {60, 600});
}

std::string ScriptName(const ::testing::TestParamInfo<std::string>& info) {
    return luatest::CaseName(fs::path(info.param).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Scripts, EffectScript, ::testing::ValuesIn(luatest::LuaScriptsIn(ScriptDir())),
                         ScriptName);

}  // namespace
