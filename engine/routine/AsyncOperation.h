// A job that finishes later (a bundle load, a web request): a done flag and a progress value that
// any thread may set, read by routines that wait on it and by scripts that poll it. Completion
// callbacks always run on the main thread, in the frame in which the scheduler first sees the
// operation done.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace vessa {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    float progress() const { return isDone() ? 1.0f : progress_.load(std::memory_order_relaxed); }
    int priority = 0;
    bool allowSceneActivation = true;

    // Any thread. Progress is clamped to [0, 1].
    void SetProgress(float p) { progress_.store(p < 0 ? 0 : (p > 1 ? 1 : p), std::memory_order_relaxed); }
    // Any thread; publishes everything written before it. Idempotent.
    void MarkDone() { done_.store(true, std::memory_order_release); }

    // Main thread. Runs `cb` once the operation is done (at once if it already is and has been seen).
    void OnCompleted(std::function<void(AsyncOperation&)> cb);

private:
    friend class RoutineScheduler;
    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0};
    bool completionSeen_ = false;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace vessa
