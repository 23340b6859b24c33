// Step routines: C++20 coroutines resumed by the frame loop. A routine is a function returning
// `Routine`; starting it runs it synchronously up to its first wait. Each wait is an awaitable:
//
//     Routine Blink(Renderer* r) {
//         for (;;) { r->enabled = !r->enabled; co_await WaitForSeconds(0.5f); }
//     }
//
// The waits and where in the frame they resume: WaitForNextFrame, WaitForSeconds (scaled time),
// WaitForSecondsRealtime, WaitUntil/WaitWhile and awaiting another routine or an AsyncOperation
// resume after Update; WaitForFixedUpdate after the next fixed step's FixedUpdate; WaitForEndOfFrame
// after rendering and the immediate-mode GUI. Time-based and frame waits never resume in the frame
// they were entered. An exception escaping a routine ends that routine only; it is logged as an
// Exception and the frame goes on. States: running, succeeded, failed, aborted (stopped).
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/AsyncOperation.h"

namespace vessa {

enum class RoutineStatus { Running, Succeeded, Failed, Aborted };

class RoutineState;
class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Takes the coroutine out of this object (the scheduler owns it from then on).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting an unstarted routine starts it and waits for it to finish.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// A reference to a started routine: query, stop, or wait for it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool valid() const { return static_cast<bool>(s_); }
    RoutineStatus status() const;
    bool IsDone() const { return status() != RoutineStatus::Running; }
    void Stop() const;
    const std::string& name() const;
    const std::shared_ptr<RoutineState>& state() const { return s_; }
    bool operator==(const RoutineHandle& o) const { return s_ == o.s_; }

    struct Awaiter;
    Awaiter operator co_await() const;

private:
    std::shared_ptr<RoutineState> s_;
};

// ---- waits -----------------------------------------------------------------------------------

enum class WaitKind { NextFrame, Seconds, SecondsRealtime, FixedUpdate, EndOfFrame, Until, Routine, Async };

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Registers the suspended routine with the scheduler; used by every awaitable below. The plain waits
// (frame, time, fixed step, end of frame) pass nothing that must be built or destroyed per wait;
// the waits on a condition, another routine or an operation hand theirs over by move.
void SuspendRoutine(Routine::Handle h, WaitKind kind, double param = 0);
void SuspendRoutineUntil(Routine::Handle h, std::function<bool()>&& until);
void SuspendRoutineOn(Routine::Handle h, std::shared_ptr<RoutineState>&& other);
void SuspendRoutineAsync(Routine::Handle h, AsyncOperationPtr&& op);

struct WaitForNextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::NextFrame); }
};
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::Seconds, seconds); }
};
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::SecondsRealtime, seconds); }
};
struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::FixedUpdate); }
};
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::EndOfFrame); }
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { SuspendRoutineUntil(h, std::move(pred)); }
    void await_resume() const noexcept {}
};
inline WaitUntil WaitWhile(std::function<bool()> p) {
    return WaitUntil([p = std::move(p)] { return !p(); });
}

struct AsyncAwaiter {
    AsyncOperationPtr op;
    bool await_ready() const { return !op || op->isDone(); }
    void await_suspend(Routine::Handle h) { SuspendRoutineAsync(h, AsyncOperationPtr(op)); }
    void await_resume() const noexcept {}
};
inline AsyncAwaiter operator co_await(const AsyncOperationPtr& op) { return AsyncAwaiter{op}; }
template <class T>
    requires std::is_base_of_v<AsyncOperation, T>
AsyncAwaiter operator co_await(const std::shared_ptr<T>& op) {
    return AsyncAwaiter{op};
}

struct RoutineHandle::Awaiter {
    std::shared_ptr<RoutineState> other;
    bool await_ready() const;
    void await_suspend(Routine::Handle h) { SuspendRoutineOn(h, std::shared_ptr<RoutineState>(other)); }
    void await_resume() const noexcept {}
};

// Starts the child under the parent's owner; resumes the parent at once if the child finished
// during its synchronous start.
struct Routine::Awaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};

}  // namespace vessa
