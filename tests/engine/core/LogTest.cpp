#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/log/Debug.h"
#include "engine/player/Player.h"

using namespace vessa;

namespace {

struct LogTest : ::testing::Test {
    void SetUp() override { Logger::SetStderrEnabled(false); }
    void TearDown() override {
        Logger::RemoveAllCallbacks();
        Logger::SetStderrEnabled(true);
    }
};

// Main-thread callbacks see main-thread messages only; threaded callbacks see all of them.
TEST_F(LogTest, MainAndThreadedCallbacks) {
    Player player(std::make_unique<ManualClock>());
    std::vector<std::pair<std::string, LogType>> main;
    std::atomic<int> threaded{0};
    Logger::AddMainThreadCallback([&](auto& m, auto&, LogType t) { main.emplace_back(m, t); });
    Logger::AddThreadedCallback([&](auto&, auto&, LogType) { ++threaded; });
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("three");
    std::thread([] { Debug::Log("from worker"); }).join();
    ASSERT_EQ(main.size(), 3u);
    EXPECT_EQ(main[0], (std::pair<std::string, LogType>{"one", LogType::Log}));
    EXPECT_EQ(main[1].second, LogType::Warning);
    EXPECT_EQ(main[2].second, LogType::Error);
    EXPECT_EQ(threaded.load(), 4);
}

// A callback that logs from inside its own delivery is re-entered only to a bounded depth.
TEST_F(LogTest, RecursionIsBounded) {
    int calls = 0;
    Logger::AddMainThreadCallback([&](auto&, auto&, LogType) {
        ++calls;
        Debug::LogError("again");
    });
    Debug::Log("start");
    EXPECT_EQ(calls, Logger::kMaxCallbackDepth);
}

// An exception escaping a callback is logged as an Exception with a stack text, not thrown.
TEST_F(LogTest, ThrowingCallback) {
    std::vector<std::pair<std::string, std::string>> exceptions;
    Logger::AddMainThreadCallback([&](auto& m, auto& stack, LogType t) {
        if (t == LogType::Exception) exceptions.emplace_back(m, stack);
    });
    Logger::AddMainThreadCallback([](auto& m, auto&, LogType t) {
        if (t == LogType::Log) throw std::runtime_error("callback broke");
    });
    EXPECT_NO_THROW(Debug::Log("hello"));
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].first, "callback broke");
    EXPECT_NE(exceptions[0].second.find("log message callback"), std::string::npos);
}

// Callbacks may remove themselves while being delivered.
TEST_F(LogTest, RemoveDuringDelivery) {
    int id = 0, calls = 0;
    id = Logger::AddMainThreadCallback([&](auto&, auto&, LogType) {
        ++calls;
        Logger::RemoveCallback(id);
    });
    Debug::Log("a");
    Debug::Log("b");
    EXPECT_EQ(calls, 1);
}

}  // namespace
