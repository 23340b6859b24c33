#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {
RoutineScheduler* gCurrent = nullptr;
// The state of the routine being resumed right now (innermost), so nested starts find their parent.
RoutineState* gResuming = nullptr;
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{s_}; }

RoutineStatus RoutineHandle::status() const { return s_ ? s_->status : RoutineStatus::Aborted; }

const std::string& RoutineHandle::name() const {
    static const std::string none;
    return s_ ? s_->name : none;
}

void RoutineHandle::Stop() const {
    if (s_ && s_->status == RoutineStatus::Running && gCurrent) gCurrent->Stop(s_.get());
}

bool RoutineHandle::Awaiter::await_ready() const { return !other || other->status != RoutineStatus::Running; }

bool Routine::Awaiter::await_suspend(Routine::Handle parent) {
    RoutineScheduler* sched = RoutineScheduler::Current();
    RoutineState* ps = parent.promise().state;
    if (!sched || !ps) return false;
    RoutineHandle started = sched->Start(std::move(child), ps->owner, ps->name);
    if (!started.valid() || started.IsDone()) return false;  // finished synchronously: go on now
    SuspendRoutineOn(parent, std::shared_ptr<RoutineState>(started.state()));
    return true;
}

// The scheduler side of the awaitables (a friend of both classes).
class RoutineWaits {
public:
    static RoutineState* Enter(Routine::Handle h, WaitKind kind, double param) {
        RoutineState* s = h.promise().state;
        RoutineScheduler* sched = RoutineScheduler::Current();
        assert(s && sched && "a routine awaited outside the scheduler");
        s->wait = kind;
        s->frame = Time::frameCount();
        if (kind == WaitKind::Seconds) s->until = Time::timeAsDouble() + param;
        if (kind == WaitKind::SecondsRealtime) s->until = Time::realtimeSinceStartupAsDouble() + param;
        s->queued = true;
        switch (kind) {
            case WaitKind::FixedUpdate: sched->fixedWaits_.push_back(s); break;
            case WaitKind::EndOfFrame: sched->endWaits_.push_back(s); break;
            default: sched->frameWaits_.push_back(s); break;
        }
        return s;
    }
    // What an earlier wait left behind is dropped only when there is something to drop.
    static void Clear(RoutineState* s) {
        if (!s->holds) return;
        s->holds = false;
        if (s->pred) s->pred = nullptr;
        if (s->other) s->other.reset();
        if (s->op) s->op.reset();
    }
    static void Plain(Routine::Handle h, WaitKind kind, double param) { Clear(Enter(h, kind, param)); }
    static void Until(Routine::Handle h, std::function<bool()>&& until) {
        RoutineState* s = Enter(h, WaitKind::Until, 0);
        Clear(s);
        s->pred = std::move(until);
        s->holds = true;
    }
    static void On(Routine::Handle h, std::shared_ptr<RoutineState>&& other) {
        RoutineState* s = Enter(h, WaitKind::Routine, 0);
        Clear(s);
        s->other = std::move(other);
        s->holds = true;
    }
    static void Async(Routine::Handle h, AsyncOperationPtr&& op) {
        RoutineState* s = Enter(h, WaitKind::Async, 0);
        Clear(s);
        s->op = std::move(op);
        s->holds = true;
    }
};

void SuspendRoutine(Routine::Handle h, WaitKind kind, double param) { RoutineWaits::Plain(h, kind, param); }
void SuspendRoutineUntil(Routine::Handle h, std::function<bool()>&& until) {
    RoutineWaits::Until(h, std::move(until));
}
void SuspendRoutineOn(Routine::Handle h, std::shared_ptr<RoutineState>&& other) {
    RoutineWaits::On(h, std::move(other));
}
void SuspendRoutineAsync(Routine::Handle h, AsyncOperationPtr&& op) { RoutineWaits::Async(h, std::move(op)); }

RoutineScheduler::RoutineScheduler() {
    previous_ = gCurrent;
    gCurrent = this;
}

RoutineScheduler::~RoutineScheduler() {
    // Destroying frames may run destructors that stop other routines; work on a copy.
    auto all = all_;
    for (auto& s : all) {
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
        s->status = RoutineStatus::Aborted;
    }
    all_.clear();
    frameWaits_.clear();
    fixedWaits_.clear();
    endWaits_.clear();
    zombies_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

RoutineScheduler* RoutineScheduler::Current() { return gCurrent; }

size_t RoutineScheduler::RunningCount() const { return all_.size(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::string name) {
    if (!routine.valid()) return {};
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.Release();
    s->owner = owner;
    s->name = std::move(name);
    s->handle.promise().state = s.get();
    s->index = all_.size();
    all_.push_back(s);
    RoutineHandle handle(s);
    Resume(s.get());
    return handle;
}

void RoutineScheduler::Resume(RoutineState* s) {
    // `all_` keeps `s` alive until Finish, and Finish only runs after resume() returned (a stop
    // requested from inside the routine is deferred), so `s` is valid throughout.
    if (s->status != RoutineStatus::Running || !s->handle) return;
    RoutineState* outer = gResuming;
    gResuming = s;
    s->running = true;
    s->handle.resume();
    s->running = false;
    gResuming = outer;
    if (s->stopRequested || s->handle.done()) [[unlikely]]
        Ended(s);
}

void RoutineScheduler::Ended(RoutineState* s) {
    if (s->stopRequested) {
        Finish(s, RoutineStatus::Aborted);
    } else {
        std::exception_ptr err = s->handle.promise().error;
        if (err) {
            try {
                std::rethrow_exception(err);
            } catch (...) {
                Debug::LogCurrentException(s->name.empty() ? "routine" : "routine " + s->name);
            }
            Finish(s, RoutineStatus::Failed);
        } else {
            Finish(s, RoutineStatus::Succeeded);
        }
    }
}

void RoutineScheduler::Finish(RoutineState* s, RoutineStatus status) {
    if (s->status != RoutineStatus::Running) return;
    s->status = status;
    s->pred = nullptr;
    s->other.reset();
    s->op.reset();
    if (s->handle) {
        Routine::Handle h = s->handle;
        s->handle = {};
        h.destroy();  // may run destructors that start or stop routines
    }
    ++finished_;
    // Swap-remove from the running list (parking it while a wait list still points at it).
    size_t i = s->index;
    if (i < all_.size() && all_[i].get() == s) {
        if (s->queued) zombies_.push_back(all_[i]);
        if (i + 1 != all_.size()) {
            all_[i] = std::move(all_.back());
            all_[i]->index = i;
        }
        all_.pop_back();
    }
}

void RoutineScheduler::Stop(RoutineState* s) {
    if (s->status != RoutineStatus::Running) return;
    if (s->running) {
        s->stopRequested = true;  // finished when its resume returns
        return;
    }
    Finish(s, RoutineStatus::Aborted);
}

void RoutineScheduler::StopAll(const void* owner) {
    std::vector<std::shared_ptr<RoutineState>> mine;
    for (auto& s : all_)
        if (s->owner == owner) mine.push_back(s);
    for (auto& s : mine) Stop(s.get());
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
    int frame = Time::frameCount();
    switch (s.wait) {
        case WaitKind::NextFrame: return frame > s.frame;
        // The tolerance keeps accumulated clock rounding from costing a whole frame.
        case WaitKind::Seconds: return frame > s.frame && Time::timeAsDouble() + 1e-6 >= s.until;
        case WaitKind::SecondsRealtime:
            return frame > s.frame && Time::realtimeSinceStartupAsDouble() + 1e-6 >= s.until;
        case WaitKind::Until: return frame > s.frame && (!s.pred || s.pred());
        case WaitKind::Routine: return !s.other || s.other->status != RoutineStatus::Running;
        case WaitKind::Async: return !s.op || s.op->isDone();
        case WaitKind::FixedUpdate:
        case WaitKind::EndOfFrame: return true;
    }
    return true;
}

void RoutineScheduler::Drain(std::vector<RoutineState*>& list, bool checkReady) {
    // Waits entered while draining land in `list` again and are kept for a later pass. The two
    // scratch vectors are reused frame after frame, so a steady state allocates nothing.
    std::vector<RoutineState*> batch, keep;
    batch.swap(scratchBatch_);
    keep.swap(scratchKeep_);
    batch.clear();
    keep.clear();
    batch.swap(list);
    size_t finishedBefore = finished_;
    const int frame = Time::frameCount();
    for (RoutineState* s : batch) {
        s->queued = false;
        if (s->status != RoutineStatus::Running) continue;
        bool ready = true;
        if (checkReady && s->wait == WaitKind::NextFrame) {
            ready = frame > s->frame;  // the common wait, tested here without a call
        } else if (checkReady) {
            try {
                ready = Ready(*s);
            } catch (...) {
                Debug::LogCurrentException("routine wait condition");
                Finish(s, RoutineStatus::Failed);
                continue;
            }
        }
        if (ready) {
            Resume(s);
        } else {
            s->queued = true;
            keep.push_back(s);
        }
    }
    keep.insert(keep.end(), list.begin(), list.end());
    list.swap(keep);
    scratchBatch_.swap(batch);
    scratchKeep_.swap(keep);
    // A routine that finished in this pass releases the routines waiting for it in the same pass.
    if (checkReady && finished_ != finishedBefore) {
        for (bool progress = true; progress;) {
            progress = false;
            for (size_t i = 0; i < list.size(); ++i) {
                RoutineState* s = list[i];
                if (s->wait != WaitKind::Routine || s->status != RoutineStatus::Running) continue;
                if (s->other && s->other->status == RoutineStatus::Running) continue;
                list.erase(list.begin() + static_cast<long>(i));
                s->queued = false;
                Resume(s);
                progress = true;
                break;
            }
        }
    }
    if (!zombies_.empty()) std::erase_if(zombies_, [](auto& z) { return !z->queued; });
}

void RoutineScheduler::AfterFixedStep() { Drain(fixedWaits_, false); }

void RoutineScheduler::AfterUpdate() {
    Drain(frameWaits_, true);
    if (!watched_.empty()) {
        std::vector<AsyncOperationPtr> batch;
        batch.swap(watched_);
        for (auto& op : batch) {
            if (!op->isDone()) {
                watched_.push_back(op);
                continue;
            }
            op->completionSeen_ = true;
            auto cbs = std::move(op->completed_);
            op->completed_.clear();
            for (auto& cb : cbs) {
                try {
                    cb(*op);
                } catch (...) {
                    Debug::LogCurrentException("async operation completed callback");
                }
            }
        }
    }
}

void RoutineScheduler::EndOfFrame() { Drain(endWaits_, false); }

void RoutineScheduler::WatchAsync(AsyncOperationPtr op) {
    if (op) watched_.push_back(std::move(op));
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> cb) {
    if (completionSeen_) {
        cb(*this);
        return;
    }
    completed_.push_back(std::move(cb));
    if (auto* s = RoutineScheduler::Current()) {
        if (completed_.size() == 1) s->WatchAsync(shared_from_this());
    }
}

}  // namespace vessa
