// Runs the background part of asynchronous asset work. Work goes to a thread of its own; when it
// has returned, the finishing step (which may create engine objects) runs on the main thread in the
// message step of the frame loop, after the thread was joined; under the manual clock that step
// waits for the work, so the job ends in the first message step after it began. When the Player shuts down, the
// work is asked to stop, its thread joined, and the finishing step runs with `cancelled` true.
// Without a Player both steps run at once on the calling thread. Each job hooks itself into the
// Player and unhooks when finished, so no state outlives a Player.
#pragma once

#include <atomic>
#include <functional>

namespace vessa {

class AssetWorker {
public:
    using Work = std::function<void(const std::atomic<bool>& cancel)>;
    using Finish = std::function<void(bool cancelled)>;

    static void Run(Work work, Finish finish);
    // Main-thread work for the next message step (the asynchronous asset loads).
    static void RunNextFrame(Finish finish);
};

}  // namespace vessa
