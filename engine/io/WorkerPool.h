// A small pool of worker threads for blocking work that must leave the main thread (web requests,
// file reads). Threads start on demand up to a maximum and stay until Shutdown, which runs the
// hooks registered with AddShutdownHook (so owners can cut long tasks short), lets the queued
// tasks finish and joins every thread. The pool can be used again after a Shutdown. The shared
// pool is shut down when the Player quits (web requests hook it there) and at process exit. An
// exception escaping a task is logged. Thread-safe, except that Shutdown must not be called from a
// task of the same pool.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vessa {

class WorkerPool {
public:
    explicit WorkerPool(size_t maxThreads = 4);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static WorkerPool& Shared();

    // Queues a task. False (and the task is dropped) while a Shutdown is in progress.
    bool Submit(std::function<void()> task);
    // Cuts short, drains and joins; idempotent.
    void Shutdown();

    // Called at the start of every Shutdown, on the thread calling it. The id removes it.
    int AddShutdownHook(std::function<void()> hook);
    void RemoveShutdownHook(int id);

    // At least 1. Lowering it does not stop running threads.
    void SetMaxThreads(size_t n);
    size_t maxThreads() const;
    size_t threadCount() const;
    size_t pendingCount() const;
    // True on one of this pool's threads.
    bool OnWorkerThread() const;

private:
    void WorkerLoop();

    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int nextHookId_ = 1;
    size_t max_;
    size_t idle_ = 0;
    bool stopping_ = false;
    std::mutex shutdownMu_;  // one Shutdown at a time
};

}  // namespace vessa
