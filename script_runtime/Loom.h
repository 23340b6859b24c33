// The main-thread dispatcher, a component on the persistent object "CSManager". Any thread queues
// an action with a parameter and an optional frame delay; once per frame the main thread visits the
// queue from the newest entry to the oldest (at most maxPerFrameCall entries when that is positive),
// counts each visited entry's delay down and runs the entries that are due, under the queue's
// re-entrant lock. Loom also runs actions on worker threads, at most maxThreads at once; workers are
// tracked and joined at shutdown (application quit, the component's destruction, or JoinWorkers),
// and a worker's failure is logged on the main thread. The queue is process-wide: queueing works
// from any thread, also while no dispatcher is live, and entries outlive a VM restart.
#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Game::Vek {

class Loom : public vessa::Behaviour {
    VESSA_OBJECT(Loom, vessa::Behaviour)
public:
    using Action = std::function<void(const std::any&)>;

    Loom();
    ~Loom() override;

    static Loom* Create();
    static void Destroy();
    static Loom* Instance();
    static std::thread::id MainThread();

    // Any thread.
    static void RunOnMainThread(Action action, std::any param = {});
    static void RunOnMainThread(std::function<void()> action);
    static void RunOnMainThreadDelay(Action action, int delayFrame, std::any param = {});
    static void LogOnMainThread(std::string msg);
    static void LogErrorOnMainThread(std::string msg);
    static void SetMaxPerFrameCall(int count);
    static void SetMaxThread(int newThread);
    static void RunOnSubThread(std::function<void()> action);
    static void Clear();

    // Introspection.
    static int maxThreads();
    static int numThreads();
    static size_t QueuedCount();
    // Joins every worker thread (shutdown and tests). Called from a queued action it does nothing:
    // a worker that queues while the drain holds the lock would wait for the joining thread.
    static void JoinWorkers();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Application quit and the component's destruction join the workers, so no thread outlives
    // the frame loop.
    void OnApplicationQuit() override;

private:
    static void Append(Action action, std::any param, int delay);
    void Drain();
};

}  // namespace Game::Vek
