// Shared fixture of the web request tests: a frame-stepped Player, a mounted device folder with a
// few packaged files, and helpers that send a request and step frames until it is done.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/player/Player.h"
#include "tests/support/FrameWait.h"
#include "tests/support/TestDevice.h"

namespace vessa {

// Records every handler call with the thread it came on.
class RecordingHandler : public DownloadHandler {
public:
    bool ReceiveData(const uint8_t* data, size_t length) override {
        onMain = onMain && Player::Current() && Player::Current()->IsMainThread();
        body.append(reinterpret_cast<const char*>(data), length);
        ++chunks;
        return stopAfter < 0 || static_cast<int>(body.size()) < stopAfter;
    }
    void ReceiveContentLength(uint64_t n) override { contentLength = static_cast<int64_t>(n); }
    void CompleteContent() override { ++completed; }

    std::string body;
    int chunks = 0;
    int completed = 0;
    int64_t contentLength = -1;
    int stopAfter = -1;  // refuse once this many bytes arrived
    bool onMain = true;
};

class WebRequestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
        device.AddPackagedFile("version.txt", "v1.2.3")
            .AddPackagedFile("Android/lua/luacore.assetbundle", Pattern(300000))
            .AddApkEntry("assets/stored.bin", Pattern(70000), true);
        ASSERT_TRUE(device.Write());
        ASSERT_TRUE(Device::Mount(device.folder()));
    }

    void TearDown() override {
        player.reset();  // quits: aborts what is left and joins the pool
        Device::Unmount();
        Application::ResetForTests();
    }

    // Sends and steps frames until done (bounded); false when the deadline passed first.
    bool Fetch(const std::shared_ptr<WebRequest>& rq,
               std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        rq->SendWebRequest();
        return test::StepUntil(
            *player, [&] { return rq->isDone(); }, deadline);
    }

    static std::string Pattern(size_t n) {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
        return s;
    }

    test::TestDevice device;
    std::unique_ptr<Player> player;
};

}  // namespace vessa
