// isKelp on the path the client takes: a device whose built-in game-code module has no main type
// starts through the code bundle, and the facade (with the build-symbol globals derived from it)
// reads the launcher's decision.
#include <gtest/gtest.h>

#include <string>

#include "app/client/ClientApp.h"
#include "engine/modules/GameCodeModules.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/core/GameObject.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/startup/ApplicationStart.h"
#include "lua/Binding.h"
#include "script_api/facade/BuildSymbolGlobals.h"
#include "script_api/facade/CSToLuaInterManager.h"
#include "script_runtime/MainApp.h"
#include "tests/support/FrameWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDevice.h"

namespace {

constexpr const char* kGameSetting = R"({
    "LoadVersion": "2",
    "Hash_Config": {"fileHash": "null", "fullFileHash": "null", "md5FileHash": "null",
                    "aesFileHash": "false", "bugly": "null"},
    "PackageInfo": {"buildEngineVersion": "100"},
    "URL_Config": {"verifyDate": "2001-02-03", "verifyTimeout": "7"},
    "PluginLanguageString": {"CSPluginsCoreErrorTips": "plugins failed", "CSScriptCoreErrorTips": "script failed",
                             "ConfirmBtnText": "OK"}
})";

// Guards the client's wiring of isKelp: true once the launcher took the code-bundle route, and the
// globals of a VM created afterwards follow it.
TEST(ClientKelp, CodeBundleStartReadsKelp) {
    vessa::test::LogCapture log;
    vessa::test::TestDevice device;
    device.AddPackagedFile("PlatformAll/gamesetting.json", kGameSetting);
    device.AddPackagedFile("Android/version.txt", "package 1");
    ASSERT_TRUE(device.Write());
    ASSERT_TRUE(vessa::Device::Mount(device.folder()));
    {
        vessa::Player player(std::make_unique<vessa::ManualClock>());
        vessa::Screen::Configure(2340, 1080, 400, {});
        vessa::client::ClientApp::InstallFramework();
        // A code-bundle build: the built-in module carries no main component.
        vessa::GameCodeModules::RegisterBuiltin(std::string(vessa::GameCodeModules::kGameCodeModule), {});
        EXPECT_FALSE(Game::Vek::CSToLuaInterManager::isKelp()) << "no launcher yet";
        // The client's first scene as it builds it (other tests of this program may have dropped
        // the scene registrations with their players).
        vessa::GameObject::Create("ApplicationStart")->AddComponent<ApplicationStart>();
        ASSERT_TRUE(vessa::test::StepUntil(player, [] {
            ApplicationStart* launcher = ApplicationStart::Instance();
            return launcher && launcher->isKelp();
        }));
        EXPECT_TRUE(Game::Vek::CSToLuaInterManager::isKelp());
        lua::State state([](lua::State& s) { Game::Vek::BuildSymbolGlobals::Apply(s); });
        state.Start();
        auto r = state.DoString("return VESSA_KELP_BUILD == true and VESSA_TARNIX_BUILD == false");
        ASSERT_FALSE(r.empty());
        EXPECT_TRUE(r.front().AsBool());
        state.Dispose();
        vessa::GameCodeModules::RegisterBuiltin<MainApp>(std::string(vessa::GameCodeModules::kGameCodeModule));
    }
    vessa::Device::Unmount();
    vessa::Application::ResetForTests();
    vessa::Screen::ResetForTests();
    Game::Plugin::GameSetting::ResetForTests();
}

}  // namespace
