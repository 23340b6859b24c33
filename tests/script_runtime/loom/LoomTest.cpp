#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/player/Player.h"
#include "launcher/log/CustomLog.h"
#include "script_runtime/Loom.h"
#include "tests/support/FrameWait.h"
#include "tests/support/LogCapture.h"

using Game::Vek::Loom;
using namespace std::chrono_literals;

namespace {

struct LoomTest : ::testing::Test {
    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    std::vector<std::string> ran;
    void SetUp() override {
        CustomLog::ResetForTests();
        Loom::Clear();
        Loom::SetMaxPerFrameCall(-1);
        Loom::Create();
        player.Step(0.02);  // Start
    }
    void TearDown() override {
        Loom::JoinWorkers();
        Loom::Destroy();
        Loom::Clear();
    }
    Loom::Action Note(std::string what) {
        return [this, what](const std::any&) { ran.push_back(what); };
    }
    std::vector<std::string> Frame() {
        ran.clear();
        player.Step(0.02);
        return ran;
    }
};

using V = std::vector<std::string>;

// Delays count frames; within a frame the newest due entries run first.
TEST_F(LoomTest, DelaysAndOrder) {
    Loom::RunOnMainThreadDelay(Note("d2"), 2);
    Loom::RunOnMainThreadDelay(Note("d1"), 1);
    Loom::RunOnMainThreadDelay(Note("d0"), 0);
    Loom::RunOnMainThread(Note("a"));
    Loom::RunOnMainThread(Note("b"));
    Loom::RunOnMainThreadDelay(Note("neg"), -3);
    EXPECT_EQ(Frame(), (V{"neg", "b", "a", "d0"}));
    EXPECT_EQ(Frame(), (V{"d1"}));
    EXPECT_EQ(Frame(), (V{"d2"}));
    EXPECT_EQ(Frame(), V{});
}

// With a cap of one entry per frame, one runs per frame, newest first, and older ones keep their
// delays until they are visited.
TEST_F(LoomTest, PerFrameCap) {
    Loom::SetMaxPerFrameCall(1);
    for (const char* n : {"1", "2", "3"}) Loom::RunOnMainThread(Note(n));
    EXPECT_EQ(Frame(), (V{"3"}));
    EXPECT_EQ(Frame(), (V{"2"}));
    EXPECT_EQ(Frame(), (V{"1"}));
}

// Actions queued by an action run in the next frame; an action may clear the queue mid-drain.
TEST_F(LoomTest, ReentrantQueueing) {
    Loom::RunOnMainThread(Note("old"));
    Loom::RunOnMainThread([this](const std::any&) {
        ran.push_back("outer");
        Loom::RunOnMainThread(Note("inner"));
    });
    EXPECT_EQ(Frame(), (V{"outer", "old"}));
    EXPECT_EQ(Frame(), (V{"inner"}));
    Loom::RunOnMainThread(Note("never"));
    Loom::RunOnMainThread(Note("x"));
    Loom::RunOnMainThread([this](const std::any&) {
        ran.push_back("clear");
        Loom::Clear();
    });
    EXPECT_EQ(Frame(), (V{"clear"}));
    EXPECT_EQ(Loom::QueuedCount(), 0u);
}

// Parameters travel with their actions, also when entries are removed from the middle.
TEST_F(LoomTest, ParametersStayWithEntries) {
    Loom::Action record = [this](const std::any& p) { ran.push_back(std::any_cast<std::string>(p)); };
    Loom::RunOnMainThreadDelay(record, 1, std::string("late"));
    Loom::RunOnMainThread(record, std::string("now"));
    Loom::RunOnMainThreadDelay(record, 1, std::string("late2"));
    EXPECT_EQ(Frame(), (V{"now"}));
    EXPECT_EQ(Frame(), (V{"late2", "late"}));
}

// Entries queued from many threads all arrive on the main thread.
TEST_F(LoomTest, QueueFromThreads) {
    std::atomic<int> onMain{0};
    auto main = std::this_thread::get_id();
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                Loom::RunOnMainThread(
                    [&, main](const std::any&) { onMain += std::this_thread::get_id() == main; });
        });
    for (auto& t : ts) t.join();
    Frame();
    EXPECT_EQ(onMain.load(), 200);
}

// At most maxThreads worker actions run at once; a failing worker is logged on the main thread.
TEST_F(LoomTest, WorkerCap) {
    Loom::SetMaxThread(2);
    std::atomic<int> running{0}, peak{0}, done{0};
    for (int i = 0; i < 10; ++i) {
        Loom::RunOnSubThread([&] {
            int now = ++running;
            int p = peak.load();
            while (now > p && !peak.compare_exchange_weak(p, now)) {
            }
            std::this_thread::sleep_for(3ms);
            --running;
            ++done;
        });
    }
    Loom::RunOnSubThread([] { throw std::runtime_error("worker broke"); });
    Loom::JoinWorkers();
    EXPECT_EQ(done.load(), 10);
    EXPECT_LE(peak.load(), 2);
    EXPECT_EQ(Loom::numThreads(), 0);
    EXPECT_EQ(Loom::QueuedCount(), 1u);  // the failure's log line waits for the main thread
}

// An action that clears the queue and queues again stops the drain: what it queued after the clear
// waits for the next frame instead of running in the same drain.
TEST_F(LoomTest, ClearDuringDrainStopsTheDrain) {
    Loom::RunOnMainThread(Note("older"));
    Loom::RunOnMainThread([this](const std::any&) {
        ran.push_back("clear");
        Loom::Clear();
        Loom::RunOnMainThread(Note("after-clear"));
    });
    EXPECT_EQ(Frame(), (V{"clear"}));
    EXPECT_EQ(Frame(), (V{"after-clear"}));
}

// Entries queued by one worker thread in a known order run newest first in the frame after, and
// their delays count frames from there.
TEST_F(LoomTest, NewestFirstFromAWorkerThread) {
    std::thread t([this] {
        Loom::RunOnMainThread(Note("a"));
        Loom::RunOnMainThread(Note("b"));
        Loom::RunOnMainThreadDelay(Note("late"), 1);
        Loom::RunOnMainThread(Note("c"));
    });
    t.join();
    EXPECT_EQ(Frame(), (V{"c", "b", "a"}));
    EXPECT_EQ(Frame(), (V{"late"}));
}

// A worker's result comes back through the queue and runs on the main thread (bounded wait).
TEST_F(LoomTest, WorkerResultReturnsToMainThread) {
    auto main = std::this_thread::get_id();
    std::atomic<bool> onMain{false}, ranOffMain{false};
    Loom::RunOnSubThread([&, main] {
        ranOffMain = std::this_thread::get_id() != main;
        Loom::RunOnMainThread([&, main](const std::any&) { onMain = std::this_thread::get_id() == main; });
    });
    ASSERT_TRUE(vessa::test::StepUntil(
        player, [&] { return onMain.load(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(ranOffMain.load());
}

// A worker's failure is not swallowed: its slot is released and the error reaches the script
// debugger log's error channel on the main thread.
TEST_F(LoomTest, WorkerFailureIsLogged) {
    vessa::test::LogCapture logs;
    Loom::RunOnSubThread([] { throw std::runtime_error("worker broke"); });
    ASSERT_TRUE(vessa::test::StepUntil(
        player, [&] { return logs.Has(vessa::LogType::Error, "Loom sub thread error: worker broke"); }));
    Loom::JoinWorkers();
    EXPECT_EQ(Loom::numThreads(), 0);
}

// Application quit joins every worker: work still running when the Player shuts down has finished
// when Shutdown returns, and no thread is left behind.
TEST_F(LoomTest, ShutdownJoinsWorkers) {
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    for (int i = 0; i < 3; ++i) {
        Loom::RunOnSubThread([&] {
            vessa::test::WaitUntil([&] { return go.load(); }, std::chrono::seconds(10));
            std::this_thread::sleep_for(20ms);  // work still in progress when quit begins
            ++finished;
        });
    }
    go = true;
    player.Shutdown();
    EXPECT_EQ(finished.load(), 3);
    EXPECT_EQ(Loom::numThreads(), 0);
}

// Destroy clears the queue and forgets the dispatcher; queueing still works without one (the
// entries wait for the next dispatcher).
TEST_F(LoomTest, DestroyAndRecreate) {
    Loom::RunOnMainThread(Note("dropped"));
    Loom::Destroy();
    EXPECT_EQ(Loom::Instance(), nullptr);
    EXPECT_EQ(Loom::QueuedCount(), 0u);
    Loom::RunOnMainThread(Note("kept"));
    EXPECT_EQ(Frame(), V{});
    ASSERT_NE(Loom::Create(), nullptr);
    EXPECT_EQ(Frame(), (V{"kept"}));
}

// Joining from inside a drain would deadlock against a worker waiting for the queue lock; there it
// does nothing, and the worker is joined later.
TEST_F(LoomTest, JoinInsideADrainDoesNotDeadlock) {
    std::atomic<bool> queued{false};
    Loom::RunOnMainThread([&](const std::any&) {
        Loom::RunOnSubThread([&] {
            Loom::RunOnMainThread(Note("from worker"));  // waits for the drain's lock
            queued = true;
        });
        vessa::test::WaitUntil([&] { return Loom::numThreads() == 1; }, std::chrono::seconds(10));
        Loom::JoinWorkers();  // must return at once
    });
    Frame();
    ASSERT_TRUE(vessa::test::WaitUntil([&] { return queued.load(); }));
    Loom::JoinWorkers();
    EXPECT_EQ(Frame(), (V{"from worker"}));
}

}  // namespace
