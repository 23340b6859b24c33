#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "engine/io/WorkerPool.h"
#include "tests/support/FrameWait.h"
#include "tests/support/LogCapture.h"

namespace vessa {
namespace {

// Lets tasks block until the test opens it (with a deadline, so a fault cannot hang the test).
class Gate {
public:
    void Open() {
        std::lock_guard lock(mu_);
        open_ = true;
        cv_.notify_all();
    }
    bool Wait() {
        std::unique_lock lock(mu_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return open_; });
    }

private:
    std::mutex mu_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Guards against the pool running tasks on the caller, or starting more threads than allowed.
TEST(WorkerPoolTest, RunsTasksOnAtMostMaxThreads) {
    WorkerPool pool(3);
    Gate gate;
    std::mutex mu;
    std::set<std::thread::id> ids;
    std::atomic<int> running{0}, done{0};
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(pool.Submit([&] {
            {
                std::lock_guard lock(mu);
                ids.insert(std::this_thread::get_id());
            }
            running++;
            gate.Wait();
            done++;
        }));
    }
    ASSERT_TRUE(test::WaitUntil([&] { return running.load() == 3; }));
    EXPECT_EQ(pool.threadCount(), 3u);
    EXPECT_EQ(pool.pendingCount(), 9u);
    gate.Open();
    ASSERT_TRUE(test::WaitUntil([&] { return done.load() == 12; }));
    std::lock_guard lock(mu);
    EXPECT_LE(ids.size(), 3u);
    EXPECT_EQ(ids.count(std::this_thread::get_id()), 0u);
}

// Guards against Shutdown dropping queued work, leaving threads unjoined, or the pool being
// unusable afterwards; and against shutdown hooks not running first.
TEST(WorkerPoolTest, ShutdownRunsHooksDrainsAndJoins) {
    WorkerPool pool(1);
    Gate gate;
    std::atomic<int> done{0};
    bool hookRan = false;
    pool.AddShutdownHook([&] {
        hookRan = true;
        gate.Open();  // what an owner does: cut its long task short
    });
    pool.Submit([&] {
        gate.Wait();
        done++;
    });
    for (int i = 0; i < 5; ++i) pool.Submit([&] { done++; });
    pool.Shutdown();
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(done.load(), 6);
    EXPECT_EQ(pool.threadCount(), 0u);

    ASSERT_TRUE(pool.Submit([&] { done++; }));
    ASSERT_TRUE(test::WaitUntil([&] { return done.load() == 7; }));
}

// Guards against an exception escaping a task taking the worker thread (and the process) down.
TEST(WorkerPoolTest, TaskExceptionsAreLogged) {
    test::LogCapture log;
    WorkerPool pool(1);
    std::atomic<bool> after{false};
    pool.Submit([] { throw std::runtime_error("task broke"); });
    pool.Submit([&] { after = true; });
    ASSERT_TRUE(test::WaitUntil([&] { return after.load(); }));
    pool.Shutdown();
    EXPECT_TRUE(log.Has(LogType::Exception, "task broke"));
}

// Guards against a task that shuts its own pool down deadlocking on joining itself.
TEST(WorkerPoolTest, ShutdownFromATaskIsRefused) {
    test::LogCapture log;
    WorkerPool pool(1);
    std::atomic<bool> ran{false};
    pool.Submit([&] {
        pool.Shutdown();
        ran = true;
    });
    ASSERT_TRUE(test::WaitUntil([&] { return ran.load(); }));
    pool.Shutdown();
    EXPECT_TRUE(log.Has(LogType::Error, "called from one of its own tasks"));
}

}  // namespace
}  // namespace vessa
