// The review start component (the date file, both routes, its own JSON error lines), the launcher's
// review-scene switch, and TestHotCode's two lines.
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "launcher/startup/IOSMiniGameStartUp.h"
#include "launcher/startup/ReviewWindow.h"
#include "launcher/startup/TestHotCode.h"
#include "tests/launcher/startup/StartupTestSupport.h"
#include "tests/support/FrameWait.h"

namespace startup_test {
namespace {

namespace fs = std::filesystem;

class ReviewStartTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        packaged = device.folder() + "/packaged";
        fs::create_directories(packaged);
        // A platform whose packaged files are plain files, which this component reads directly.
        vessa::Application::SetPaths(device.folder() + "/app", device.folder() + "/data", packaged,
                                     device.folder() + "/cache");
        vessa::SceneManager::RegisterScene("IOSMiniGame_Login",
                                           [] { vessa::GameObject::Create("ReviewLogin"); });
        vessa::SceneManager::RegisterScene("MainScene", [] { vessa::GameObject::Create("MainSceneRoot"); });
        vessa::SceneManager::RegisterScene("Empty", [] {});
        ReviewWindow::SetNowForTests([] { return ReviewWindow::WallClockMs(2024, 5, 20, 9, 0, 0); });
    }
    void WriteDateFile(const std::string& name, const std::string& json) {
        WriteFile(packaged + "/" + name, Bytes(json.begin(), json.end()));
    }
    // Runs the component until one of the two scenes was loaded; gives the scene's root name.
    std::string Route(const std::string& fileName = "") {
        vessa::SceneManager::LoadScene("Empty");  // the scene of the previous route goes
        StepFrames(1);
        auto* c = vessa::GameObject::Create("Start")->AddComponent<IOSMiniGameStartUp>();
        c->dateInfoFileName = fileName;
        std::string found;
        vessa::test::StepUntil(*player, [&] {
            if (vessa::GameObject::Find("ReviewLogin")) found = "review";
            if (vessa::GameObject::Find("MainSceneRoot")) found = "main";
            return !found.empty();
        });
        return found;
    }
    std::string packaged;
};

// Guards the routes: inside the window the review login scene, outside it or without the file the
// main scene (with the missing file's line); another file name is honoured.
TEST_F(ReviewStartTest, ChoosesTheRouteByTheDateFile) {
    WriteDateFile("minigameJson.json", R"({"verifyDate": "2024-05-14 10:00", "verifyTimeout": "7"})");
    EXPECT_EQ(Route(), "review");
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "==========GGGGGGGG Start============"));

    WriteDateFile("minigameJson.json", R"({"verifyDate": "2024-05-01", "verifyTimeout": "7"})");
    EXPECT_EQ(Route(), "main");

    EXPECT_EQ(Route("other.json"), "main");
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "==========Not Find file============other.json"));

    WriteDateFile("other.json", R"({"verifyDate": "2024-05-20", "verifyTimeout": "0"})");
    EXPECT_EQ(Route("other.json"), "review");
}

// Guards the component's own JSON lookup: a missing timeout takes 7 with a "===GetJson" line.
TEST_F(ReviewStartTest, MissingTimeoutDefaultsWithItsOwnLine) {
    WriteDateFile("minigameJson.json", R"({"verifyDate": "2024-05-14"})");
    EXPECT_EQ(Route(), "review");
    EXPECT_TRUE(
        log.Has(vessa::LogType::Error, "===GetJson not exist key:\"verifyTimeout\", return def:\"7\"==="));
    EXPECT_FALSE(log.Has(vessa::LogType::Error, "===PluginTools.TryGetJson"));
}

// Guards the launcher's switch to the review scene, which the launcher itself survives.
TEST_F(ReviewStartTest, LauncherSwitchesToTheReviewScene) {
    ApplicationStart* launcher = IdleLauncher();
    launcher->StartIOSMiniGame();
    StepFrames(2);
    EXPECT_NE(vessa::GameObject::Find("ReviewLogin"), nullptr);
    EXPECT_EQ(ApplicationStart::Instance(), launcher);
}

// Guards TestHotCode's two engine-log lines.
TEST_F(ReviewStartTest, TestHotCodeLogs) {
    auto* c = vessa::GameObject::Create("Hot")->AddComponent<TestHotCode>();
    StepFrames(1);
    EXPECT_EQ(log.Count(vessa::LogType::Log, "TestHotCode_Start"), 1u);
    c->Test();
    EXPECT_EQ(log.Count(vessa::LogType::Log, "TestHotCode_Test"), 1u);
}

}  // namespace
}  // namespace startup_test
