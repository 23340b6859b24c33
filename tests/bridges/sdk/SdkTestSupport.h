// Shared pieces of the publisher-SDK tests: a fixture with a headless Player on a manual clock that
// delivers native messages, the SDK stand-in installed fresh, the agent's web-SDK state cleared,
// and a VM with the test engine classes, the SDK bridge and the global table SdkStandIn (the
// scripts' control of the stand-in). The helper script records every callback as "name=text" in the
// global list `got`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "tests/support/LogCapture.h"

namespace Game::SDK::Testing {

// The seventeen callback names of ZtPavoSDK, in field order.
const std::vector<std::string>& CallbackNames();

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A VM with everything registered and started; with `record`, every callback of
    // ZtPavoSDK.Instance appends "name=text" to the global list `got`.
    lua::State& Vm(bool record = true);
    void Run(const std::string& code);
    // The message of a chunk that must fail; empty when it did not.
    std::string ErrorOf(const std::string& code);
    std::string EvalText(const std::string& expr);
    std::vector<std::string> Got();
    // Steps frames until `got` holds n entries (bounded); false on time-out.
    bool WaitForCallbacks(size_t n);
    // Waits until the stand-in posted everything, then runs one frame: all answers are delivered.
    void DeliverAll();

    std::unique_ptr<vessa::Player> player_;
    std::unique_ptr<vessa::test::LogCapture> log_;
    std::unique_ptr<lua::State> state_;
};

}  // namespace Game::SDK::Testing
