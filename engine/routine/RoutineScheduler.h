// Runs step routines for the frame loop. The Player owns one scheduler and calls its phase entry
// points at the fixed step, after Update and at the end of the frame; routines are started through
// Start (usually by Behaviour::StartCoroutine). A routine's owner is an opaque tag: StopAll(owner)
// ends every routine of one component when it is destroyed or its object is deactivated.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace vessa {

// What every frame's drain touches comes first, so it shares one cache line (10,000 waiting routines
// otherwise spread over three lines each); the name and what a condition, routine or operation wait
// holds follow.
class RoutineState : public std::enable_shared_from_this<RoutineState> {
public:
    RoutineStatus status = RoutineStatus::Running;

private:
    friend class RoutineScheduler;
    friend class RoutineHandle;
    friend struct RoutineHandle::Awaiter;
    friend struct Routine::Awaiter;
    friend class RoutineWaits;
    Routine::Handle handle;
    int frame = 0;  // frame in which the wait began
    WaitKind wait = WaitKind::NextFrame;
    bool running = false;  // inside resume()
    bool stopRequested = false;
    bool queued = false;    // in one of the scheduler's wait lists
    bool holds = false;     // pred, other or op may be set
    double until = 0;       // time target for timed waits
    size_t index = 0;       // position in the scheduler's running list

public:
    const void* owner = nullptr;
    std::string name;

private:
    std::function<bool()> pred;
    std::shared_ptr<RoutineState> other;
    AsyncOperationPtr op;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();  // destroys every unfinished routine (status Aborted)
    RoutineScheduler(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current();

    // Runs the routine up to its first wait. An invalid routine gives an invalid handle.
    RoutineHandle Start(Routine routine, const void* owner = nullptr, std::string name = {});
    void StopAll(const void* owner);
    size_t RunningCount() const;

    // Frame phases, called by the Player.
    void AfterFixedStep();
    void AfterUpdate();
    void EndOfFrame();

    // Completion callbacks of async operations are fired from AfterUpdate.
    void WatchAsync(AsyncOperationPtr op);

private:
    friend class RoutineWaits;
    friend struct Routine::Awaiter;
    friend class RoutineHandle;

    void Resume(RoutineState* s);
    void Ended(RoutineState* s);  // after a resume that finished the routine or asked it to stop
    void Finish(RoutineState* s, RoutineStatus status);
    void Stop(RoutineState* s);
    bool Ready(const RoutineState& s) const;
    void Drain(std::vector<RoutineState*>& list, bool checkReady);

    // Ownership: `all_` holds every running routine. Wait lists hold plain pointers (no reference
    // counting on the hot path); a routine that ends while queued is parked in `zombies_` until
    // its list entry has been dropped.
    std::vector<std::shared_ptr<RoutineState>> all_;
    std::vector<RoutineState*> frameWaits_, fixedWaits_, endWaits_;
    std::vector<std::shared_ptr<RoutineState>> zombies_;
    std::vector<AsyncOperationPtr> watched_;
    std::vector<RoutineState*> scratchBatch_, scratchKeep_;
    size_t finished_ = 0;  // routines finished so far, to notice completions during a pass
    RoutineScheduler* previous_ = nullptr;
};

}  // namespace vessa
