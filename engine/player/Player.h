// The frame loop. A Player owns the engine World, the routine scheduler and a clock, and runs
// frames in a fixed order:
//   1. fixed steps while the accumulated time covers fixedDeltaTime (a frame advances at most
//      maximumDeltaTime): FixedUpdate, FixedStep hooks, routines waiting for the fixed step;
//   2. work posted from other threads, Messages, Input and Events hooks;
//   3. Start for components not yet started, then Update;
//   4. routines waiting for a frame, seconds, another routine or an async operation;
//   5. LateUpdate, then LateUpdate hooks;
//   6. Render hooks (cameras);
//   7. OnGUI, then Gui hooks;
//   8. routines waiting for the end of the frame, then EndOfFrame hooks;
//   9. deferred destroys and scene loads, then FrameEnd hooks.
// Higher engine layers plug into the loop through hooks, so this layer knows nothing of them.
// One Player exists at a time (Player::Current()).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/log/Debug.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace vessa {

enum class PlayerPhase { FixedStep, Messages, Input, Events, LateUpdate, Render, Gui, EndOfFrame, FrameEnd, Quit };

class Player {
public:
    // With no clock the Player uses the real clock.
    explicit Player(std::unique_ptr<IClock> clock = nullptr);
    ~Player();
    Player(const Player&) = delete;

    static Player* Current();

    World& world() { return *world_; }
    RoutineScheduler& routines() { return *routines_; }
    IClock& clock() { return *clock_; }
    // The manual clock, or null when the real clock drives the loop.
    ManualClock* manualClock() { return manual_; }

    // Hooks run in ascending `order` within their phase; the id removes them.
    int AddHook(PlayerPhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    // Any thread: runs `fn` on the main thread at the start of the next frame's message step.
    void Post(std::function<void()> fn);
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // One frame. With a real clock and a target frame rate, first waits for the frame's slot.
    void Frame();
    // Manual clock only: advances it by `seconds`, then runs one frame.
    void Step(double seconds);
    // Runs frames until quit is requested or `maxFrames` (when >= 0) frames ran, then shuts down.
    // With a manual clock each frame advances it by one frame at the target rate (60 when unset).
    int Run(int maxFrames = -1);

    void RequestQuit(int exitCode = 0);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    // Application quit: OnApplicationQuit to live components and Quit hooks. Idempotent; the
    // destructor calls it too.
    void Shutdown();

private:
    struct Hook {
        int id;
        PlayerPhase phase;
        int order;
        std::function<void()> fn;
    };
    void RunHooks(PlayerPhase phase);
    void DrainPosted();

    std::unique_ptr<IClock> clock_;
    ManualClock* manual_ = nullptr;
    std::unique_ptr<World> world_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    std::mutex postMu_;
    std::vector<std::function<void()>> posted_;
    std::thread::id mainThread_;
    double lastFrame_ = 0;
    double fixedAccum_ = 0;
    bool quit_ = false;
    bool shutDown_ = false;
    int exitCode_ = 0;
    Player* previous_ = nullptr;
};

}  // namespace vessa
