// The whole start-up on a fixture device: every stage in its order up to the hand-over, the
// recoveries scheduled by an earlier run, the first-start and new-package checks as they happen
// inside the chain, and a failed game-setting reading stopping the chain.
#include "engine/modules/GameCodeModules.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "launcher/hooks/LauncherSdkHooks.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/settings/PluginTools.h"
#include "launcher/settings/WebSDKGameSetting.h"
#include "launcher/update_ui/UpdateBaseErrorView.h"
#include "tests/launcher/startup/StartupTestSupport.h"

namespace startup_test {
namespace {

using vessa::PlayerPrefs;

// Each of `expected` occurs in `lines` (as a part of a line) after the one before.
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at].find(want) == std::string::npos) ++at;
        if (at == lines.size()) {
            std::string all;
            for (const auto& l : lines) all += "  " + l + "\n";
            ADD_FAILURE() << "missing or out of order: \"" << want << "\" in\n" << all;
            return;
        }
        ++at;
    }
}

using ApplicationStartFlowTest = StartupFixture;

// Guards the stage chain: capture, log switches, paths and game-setting file, loader, recoveries,
// base UI, package check, data-path check and the built-in hand-over, each once and in this order,
// with the state each stage leaves behind.
TEST_F(ApplicationStartFlowTest, EveryStageRunsInOrderUpToTheBuiltinHandOver) {
    ASSERT_TRUE(Mount(DefaultGameSetting()));
    ApplicationStart* launcher = CreateLauncher();
    EXPECT_EQ(ApplicationStart::Instance(), launcher);
    ASSERT_TRUE(StepUntilLogged("GameLogicStart isKelp:"));
    const std::string hash = Game::Plugin::PluginTools::GetMD5(versionText);
    ExpectInOrder(StageLines(), {
                                    "====Not UWA in apk====",
                                    "point event: Game Application Start",
                                    "===Not ShenHe Build, Enter Debug Log Ouput Mode===",
                                    "gameSetting engineCode = 100",
                                    "----StartGameLogic----",
                                    "----CheckPackageUpdate----",
                                    "----versionInfoMd5:" + hash + " cacheInfoMd5:----",
                                    "builtin MainApp.Awake",
                                    "GameLogicStart isKelp: False",
                                });
    for (const char* once : {"----StartGameLogic----", "builtin MainApp.Awake", "GameLogicStart isKelp"})
        EXPECT_EQ(log.Count(vessa::LogType::Log, once), 1u) << once;

    EXPECT_FALSE(launcher->isKelp());
    EXPECT_TRUE(launcher->isCSMainStart);
    EXPECT_EQ(launcher->buglyId(), "1a7b3c9d0f");
    EXPECT_FALSE(launcher->isInShenHeDay);
    EXPECT_NE(launcher->gameObject()->GetComponent<MainApp>(), nullptr);
    EXPECT_NE(Resource::EncryptLoadManager::Instance(), nullptr);
    EXPECT_NE(Resource::UpdateBaseErrorView::Instance(), nullptr);
    // First start: the package hash and the data path are recorded, nothing is marked for checking.
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::PackageVersionInfoKey), hash);
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::DownloadDataPathRecordKey),
              Resource::ResourcePath::localPath);
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::CheckDownloadResValid));
    EXPECT_EQ(LoadErrorLog().find("Clear"), std::string::npos);
    // The launcher survives scene loads and keeps capturing.
    EXPECT_TRUE(vessa::GameObject::Find("ApplicationStart") != nullptr);
    vessa::Debug::LogError("after start-up");
    EXPECT_NE(LoadErrorLog().find("error:after start-up"), std::string::npos);
}

// Guards the creation settings (the screen never sleeps, full screen, the engine's background
// loading priority high) and the web-SDK branch of the start: the SDK's initialisation, 0.1 s later
// its start arguments, and 0.2 s after that the rest of the start-up, which then runs as usual.
TEST_F(ApplicationStartFlowTest, CreationSettingsAndTheWebSdkBranch) {
    ASSERT_TRUE(Mount(DefaultGameSetting()));
    vessa::Screen::set_sleepTimeout(30);
    vessa::Screen::set_fullScreen(false);
    vessa::Application::set_backgroundLoadingPriority(vessa::ThreadPriority::Normal);
    std::vector<std::pair<std::string, double>> calls;
    LauncherSdkHooks::Set({[&](const std::string& e) {
                               calls.emplace_back("point " + e, vessa::Time::timeAsDouble());
                               vessa::Debug::Log("point event: " + e);
                           },
                           [&] { calls.emplace_back("init", vessa::Time::timeAsDouble()); },
                           [&] { calls.emplace_back("args", vessa::Time::timeAsDouble()); }});
    WebSDKGameSetting::isUseWebSDK = true;
    ApplicationStart* launcher = CreateLauncher();
    EXPECT_EQ(vessa::Screen::sleepTimeout(), vessa::SleepTimeout::NeverSleep);
    EXPECT_TRUE(vessa::Screen::fullScreen());
    EXPECT_EQ(vessa::Application::backgroundLoadingPriority(), vessa::ThreadPriority::High);
    const bool started = StepUntilLogged("GameLogicStart isKelp:");
    WebSDKGameSetting::isUseWebSDK = false;
    ASSERT_TRUE(started);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, "init");
    EXPECT_EQ(calls[1].first, "args");
    EXPECT_EQ(calls[2].first, "point Game Application Start");
    EXPECT_NEAR(calls[1].second - calls[0].second, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(calls[2].second - calls[1].second, 0.2, 1.0 / 60 + 1e-6);
    EXPECT_NE(launcher->gameObject()->GetComponent<MainApp>(), nullptr);
}

// Guards the second start after a package update, with a core recovery scheduled by the first run:
// the recovery runs before anything reads data, its flag goes, and the changed package clears the
// core data and its decoded copies again and asks for a resource check.
TEST_F(ApplicationStartFlowTest, ScheduledRecoveryAndNewPackageOnTheNextStart) {
    ASSERT_TRUE(Mount(DefaultGameSetting()));
    PlayerPrefs::SetString(PluginNameDefine::PackageVersionInfoKey, "hash of the old package");
    PlayerPrefs::SetInt(PluginNameDefine::Restart_Delete_Core_Files, 1);
    std::string decoded =
        vessa::Application::persistentDataPath() + "/DecodeStreamAsset/Android/old.assetbundle";
    WriteFile(decoded, {1, 2, 3});
    CreateLauncher();
    ASSERT_TRUE(StepUntilLogged("GameLogicStart isKelp: False"));

    std::string errors = LoadErrorLog();
    size_t restart = errors.find("====Restart Clear Core Data Files====");
    size_t package = errors.find("=====Package Has Update Install, Clear Data Path Core Files=====");
    ASSERT_NE(restart, std::string::npos);
    ASSERT_NE(package, std::string::npos);
    EXPECT_LT(restart, package);
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Restart_Delete_Core_Files));
    EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::PackageVersionInfoKey),
              Game::Plugin::PluginTools::GetMD5(versionText));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid), 1);
    EXPECT_FALSE(std::filesystem::exists(decoded));
}

// Guards a broken game-setting file: the reading fails, the capture records it (load-error log,
// clear-core mark) without a view to show, and no later stage runs.
TEST_F(ApplicationStartFlowTest, BrokenGameSettingStopsTheStartUp) {
    Json broken = DefaultGameSetting();
    broken.erase("URL_Config");
    ASSERT_TRUE(Mount(broken));
    ApplicationStart* launcher = CreateLauncher();
    StepFrames(120);
    EXPECT_TRUE(log.Has(vessa::LogType::Exception, "URL_Config"));
    EXPECT_FALSE(log.Has(vessa::LogType::Log, "----StartGameLogic----"));
    EXPECT_EQ(Resource::EncryptLoadManager::Instance(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::Restart_Delete_Core_Files), 1);
    EXPECT_NE(LoadErrorLog().find("====Catch Script Execption:"), std::string::npos);
    EXPECT_TRUE(launcher->hasClearCore);
    EXPECT_FALSE(launcher->hasShowError);
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::PackageVersionInfoKey));
}

}  // namespace
}  // namespace startup_test
