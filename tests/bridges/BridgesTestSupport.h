// Shared pieces of the device-bridge tests: a fixture with a headless Player on a manual clock and a
// mounted device (an APK with a few packaged files), every process-wide value the bridges touch put
// back around each test, a capture of engine log lines, and a VM with the test engine classes, the
// bridges and the `test` and `StandIns` helpers (tests/bridges/StandInsBinding.cpp) for scripts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "tests/lua/runner/TestHelper.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDevice.h"

namespace Game::Vek::Testing {

// The script-side control of the stand-ins: the global table StandIns.
void RegisterStandIns(lua::Registry& reg, const std::string& plainDir);

// Every process-wide value of the bridges and the platform back to its start value.
void ResetBridgeStatics();

class BridgesVm {
public:
    explicit BridgesVm(const std::string& plainDir);
    ~BridgesVm();

    lua::State& state() { return state_; }
    luatest::LogLines& logs() { return logs_; }
    // Runs a chunk; a script error fails the test with its traceback.
    void Run(const std::string& code);
    // The message of a chunk that must fail; empty when it did not.
    std::string ErrorOf(const std::string& code);

private:
    luatest::LogLines logs_;  // before the state: the helper's functions refer to it
    int logId_ = 0;
    lua::State state_;
};

class BridgesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    BridgesVm& vm();
    void Step(int frames = 1);
    // Steps frames until the stand-ins' queued results were posted and delivered.
    void DeliverNative();
    // The packaged root as the facade strips it: the engine's packaged-files path and "/".
    std::string PackagedRoot() const;

    std::unique_ptr<vessa::Player> player_;
    vessa::test::TestDevice device_;
    std::filesystem::path plainDir_;
    std::unique_ptr<vessa::test::LogCapture> log_;
    std::unique_ptr<BridgesVm> vm_;
};

}  // namespace Game::Vek::Testing
