#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace vessa {
namespace {

using ApplicationTest = PlatformFixture;

// Guards against the Android build reporting another platform, and the editor flag drifting from
// the platform.
TEST_F(ApplicationTest, PlatformDefaultsToAndroidAndIsSettable) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
    Application::set_platform(RuntimePlatform::WindowsEditor);
    EXPECT_TRUE(Application::isEditor());
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_EQ(static_cast<int>(RuntimePlatform::Android), 11);  // scripts compare the numbers
}

// Guards against a refused quit still quitting, and quitting callbacks not running at shutdown.
TEST_F(ApplicationTest, QuitAsksWantsToQuitThenThePlayer) {
    bool allow = false;
    int quitting = 0;
    Application::AddWantsToQuit([&] { return allow; });
    Application::AddQuitting([&] { ++quitting; });
    EXPECT_FALSE(Application::Quit());
    EXPECT_FALSE(player->quitRequested());
    allow = true;
    EXPECT_TRUE(Application::Quit(3));
    EXPECT_TRUE(player->quitRequested());
    EXPECT_EQ(player->exitCode(), 3);
    EXPECT_EQ(quitting, 0);
    player->Run();  // stops at once and shuts down
    EXPECT_EQ(quitting, 1);
    player.reset();
    EXPECT_EQ(quitting, 1);
}

// Guards against the quitting hook staying with the first Player only.
TEST_F(ApplicationTest, QuittingReachesEachPlayer) {
    int quitting = 0;
    Application::AddQuitting([&] { ++quitting; });
    player = std::make_unique<Player>(std::make_unique<ManualClock>());  // the first one quits
    EXPECT_EQ(quitting, 1);
    Application::Attach();
    player.reset();
    EXPECT_EQ(quitting, 2);
}

// Guards against settings that must forward (frame rate to Time, scene loads to the scene manager)
// being kept only locally.
TEST_F(ApplicationTest, ForwardsFrameRateAndSceneLoads) {
    Application::set_targetFrameRate(30);
    EXPECT_EQ(Time::targetFrameRate(), 30);
    Time::set_targetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);

    SceneManager::RegisterScene("MainScene", [] { GameObject::Create("Built"); });
    EXPECT_TRUE(Application::LoadLevel("MainScene"));
    EXPECT_EQ(GameObject::Find("Built"), nullptr);  // loads happen at the end of the frame
    player->Step(1.0 / 60);
    EXPECT_NE(GameObject::Find("Built"), nullptr);
    EXPECT_FALSE(Application::LoadLevel("NoSuchScene"));
}

// Guards against the main-thread log callback seeing worker messages, or the threaded one missing them.
TEST_F(ApplicationTest, LogCallbacksSplitByThread) {
    std::vector<std::string> main, threaded;
    std::mutex mu;
    int a = Application::AddLogMessageReceived(
        [&](const std::string& m, const std::string&, LogType) { main.push_back(m); });
    int b =
        Application::AddLogMessageReceivedThreaded([&](const std::string& m, const std::string&, LogType) {
            std::lock_guard lock(mu);
            threaded.push_back(m);
        });
    Debug::Log("from main");
    std::thread([] { Debug::Log("from worker"); }).join();
    Application::RemoveLogMessageReceived(a);
    Application::RemoveLogMessageReceived(b);
    Debug::Log("after removal");
    EXPECT_EQ(main, std::vector<std::string>{"from main"});
    EXPECT_EQ(threaded, (std::vector<std::string>{"from main", "from worker"}));
}

// Guards against OpenURL growing without bound, and SetResolution applying sizes it cannot show.
TEST_F(ApplicationTest, RecordsUrlsAndResolutionRequests) {
    for (int i = 0; i < 70; ++i) Application::OpenURL("https://example.com/" + std::to_string(i));
    auto urls = Application::openedURLs();
    ASSERT_EQ(urls.size(), 64u);
    EXPECT_EQ(urls.front(), "https://example.com/6");
    EXPECT_EQ(urls.back(), "https://example.com/69");

    Screen::SetResolution(1280, 720, false);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_FLOAT_EQ(Screen::safeArea().width, 1280);
    Screen::SetResolution(0, -1, true);
    EXPECT_EQ(Screen::resolutionRequestCount(), 2);
    EXPECT_EQ(Screen::lastResolutionRequest().height, -1);
    EXPECT_EQ(Screen::width(), 1280);
}

}  // namespace
}  // namespace vessa
