// The launcher's script surface through the real binding: a script uses ZlibCompress, CustomLog and
// the scene-object helpers the way game scripts do.
#include <gtest/gtest.h>

#include "engine/player/Player.h"
#include "launcher/log/LogRegistration.h"
#include "launcher/records/RecordsRegistration.h"
#include "launcher/scene/SceneRegistration.h"
#include "launcher/settings/SettingsRegistration.h"
#include "lua/Binding.h"
#include "tests/launcher/records/FoundationSupport.h"
#include "tests/lua/runner/EngineBindings.h"

namespace {

class LauncherLuaTest : public launcher_test::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        lua::FileHook::Install(nullptr);
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        state = std::make_unique<lua::State>();
        state->Start();
        lua::Registry reg(*state);
        luatest::RegisterTestEngine(reg);
        RegisterLauncherSettings(reg);
        RegisterLauncherLog(reg);
        RegisterLauncherScene(reg);
        RegisterLauncherRecords(reg);
    }
    void TearDown() override {
        state.reset();
        player.reset();
        lua::FileHook::Install(nullptr);
        DeviceFixture::TearDown();
    }
    std::unique_ptr<vessa::Player> player;
    std::unique_ptr<lua::State> state;
};

// Guards the registration as scripts see it: the global ZlibCompress with its overloads and its
// script error, the CustomLog switches and channels, and the helpers as methods of scene objects.
TEST_F(LauncherLuaTest, ScriptUsesLauncherHelpers) {
    std::string code = launcher_test::ReadText(std::string(VESSA_SOURCE_DIR) +
                                               "/tests/launcher/records/scripts/LauncherFoundation.lua");
    ASSERT_FALSE(code.empty());
    launcher_test::LogCapture log;
    std::vector<lua::Value> result;
    try {
        result = state->DoString(code, "@LauncherFoundation.lua");
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    ASSERT_EQ(result.size(), 1u);
    EXPECT_GE(result[0].AsNumber(), 30);  // every check ran
    EXPECT_TRUE(log.Has("[LuaDebugger] script line shown"));
    EXPECT_EQ(log.Count("script line hidden"), 0);
    EXPECT_EQ(log.Count("[LuaDebugger] script error line", vessa::LogType::Error), 1);
}

}  // namespace
