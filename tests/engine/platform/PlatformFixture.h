// Shared fixture of the platform tests: a frame-stepped Player, a fresh device folder, and the
// platform's process-wide values put back to their defaults around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/player/Player.h"
#include "tests/support/TestDevice.h"

namespace vessa {

class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        Screen::ResetForTests();
        SystemInfo::ResetForTests();
        NativeMessages::Clear();
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
    }

    void TearDown() override {
        Device::Unmount();
        player.reset();
        NativeMessages::Clear();
        Application::ResetForTests();
    }

    bool Mount(bool withApk = true) { return device.Write(withApk) && Device::Mount(device.folder()); }

    test::TestDevice device;
    std::unique_ptr<Player> player;
};

}  // namespace vessa
