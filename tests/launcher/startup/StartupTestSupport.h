// Shared fixture of the start-up tests: a frame-stepped Player on a device folder whose APK holds
// the game-setting file "PlatformAll/gamesetting.json" and the package version file (and, per test,
// a packaged code bundle), the base update UI's templates, the start-up types, a built-in game-code
// module whose "MainApp" stand-in marks the main start as the real one does, point events written to
// the engine log, and every launcher static put back around each test. Code-bundle images are made
// at test time from the signed test module with a key pair generated for the run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/player/Player.h"
#include "engine/routine/Routine.h"
#include "launcher/startup/ApplicationStart.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDevice.h"

namespace startup_test {

using Bytes = std::vector<uint8_t>;
using Json = nlohmann::ordered_json;

// The built-in module's main type: marks the main start at creation, as the real main component.
class MainApp : public vessa::Behaviour {
    VESSA_OBJECT(MainApp, vessa::Behaviour)
public:
    MainApp() = default;
    void Awake() override;
};

// A game-setting file with no cipher, engine code 100, a review date long past and the base UI texts.
Json DefaultGameSetting();

// The signed image of the test module (key pair of this run, trusted by the fixture).
const Bytes& SignedModuleImage();
// A code-bundle image: 128 filler bytes, a bundle whose first asset holds `moduleImage`, 128 more.
Bytes CodeBundleImage(const Bytes& moduleImage);

void ResetStatics();

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the APK (game-setting file, version file unless `withVersion` is false, added files)
    // and mounts the device.
    bool Mount(const Json& gameSetting, bool withVersion = true);
    // A packaged file relative to the assets folder ("Android/code/code.assetbundle").
    void AddPackaged(const std::string& relative, const Bytes& bytes);
    ApplicationStart* CreateLauncher();
    // A launcher whose start-up does not run (disabled before its first frame), for single stages.
    ApplicationStart* IdleLauncher();
    // Runs one stage on `launcher` until it ends; true when it succeeded.
    bool RunStage(ApplicationStart* launcher, vessa::Routine stage, int* frames = nullptr);
    // Steps until the hand-over's line or `line` was written (10 s real-time deadline).
    bool StepUntilLogged(const std::string& line);
    void StepFrames(int n);

    // The launcher's debugger-log lines (prefix removed) and point events, in order.
    std::vector<std::string> StageLines() const;
    std::string LoadErrorLog() const;
    std::string DataDirectory() const;

    vessa::test::TestDevice device;
    std::unique_ptr<vessa::Player> player;
    vessa::test::LogCapture log;
    std::string versionText = "package 1";
};

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace startup_test
