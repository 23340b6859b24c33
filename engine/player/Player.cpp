#include "engine/player/Player.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/log/Debug.h"
#include "engine/log/Logger.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {
Player* gPlayer = nullptr;
}

Player::Player(std::unique_ptr<IClock> clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = std::make_unique<RealClock>();
    manual_ = dynamic_cast<ManualClock*>(clock_.get());
    previous_ = gPlayer;
    gPlayer = this;
    mainThread_ = std::this_thread::get_id();
    Logger::SetMainThread(mainThread_);
    Time::Reset();
    Time::clock_ = clock_.get();
    Time::clockOrigin_ = clock_->Now();
    lastFrame_ = clock_->Now();
    RegisterCoreTypes();
    routines_ = std::make_unique<RoutineScheduler>();
    world_ = std::make_unique<World>();
}

Player::~Player() {
    Shutdown();
    world_.reset();     // OnDisable / OnDestroy of whatever is left
    routines_.reset();  // then any routine those callbacks left behind
    hooks_.clear();
    Time::clock_ = nullptr;
    if (gPlayer == this) gPlayer = previous_;
}

Player* Player::Current() { return gPlayer; }

int Player::AddHook(PlayerPhase phase, std::function<void()> fn, int order) {
    int id = nextHookId_++;
    Hook h{id, phase, order, std::move(fn)};
    auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks_.insert(pos, std::move(h));
    return id;
}

void Player::RemoveHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;  // erased lazily: hooks may remove themselves while running
}

void Player::RunHooks(PlayerPhase phase) {
    // Indices stay valid if a hook adds hooks; removed hooks are skipped.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;
        try {
            fn();
        } catch (...) {
            Debug::LogCurrentException("frame hook");
        }
    }
}

void Player::Post(std::function<void()> fn) {
    std::lock_guard lock(postMu_);
    posted_.push_back(std::move(fn));
}

void Player::DrainPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postMu_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (...) {
            Debug::LogCurrentException("posted main-thread work");
        }
    }
}

void Player::Frame() {
    if (shutDown_) return;
    int target = Time::targetFrameRate();
    if (target > 0 && !manual_) clock_->SleepUntil(lastFrame_ + 1.0 / target);
    double now = clock_->Now();
    double unscaled = std::max(0.0, now - lastFrame_);
    lastFrame_ = now;
    double capped = std::min<double>(unscaled, Time::maximumDeltaTime());
    double scaled = capped * Time::timeScale();
    Time::unscaledDeltaTime_ = static_cast<float>(unscaled);
    Time::deltaTime_ = static_cast<float>(scaled);
    Time::unscaledTime_ += unscaled;
    Time::time_ += scaled;
    Time::frameCount_ += 1;

    // 1. fixed steps
    fixedAccum_ += scaled;
    double fixedDt = Time::fixedDeltaTime();
    // The tolerance absorbs float rounding of steps like 0.1 / 0.033333335.
    while (fixedAccum_ + 1e-6 >= fixedDt) {
        fixedAccum_ -= fixedDt;
        Time::fixedTime_ += fixedDt;
        Time::inFixed_ = true;
        world_->RunFixedUpdate();
        RunHooks(PlayerPhase::FixedStep);
        routines_->AfterFixedStep();
        Time::inFixed_ = false;
        fixedDt = Time::fixedDeltaTime();
    }
    // 2. messages, input, events
    DrainPosted();
    RunHooks(PlayerPhase::Messages);
    RunHooks(PlayerPhase::Input);
    RunHooks(PlayerPhase::Events);
    // 3. Start, Update
    world_->RunStarts();
    world_->RunUpdate();
    // 4. routines
    routines_->AfterUpdate();
    // 5. LateUpdate
    world_->RunLateUpdate();
    RunHooks(PlayerPhase::LateUpdate);
    // 6. rendering
    RunHooks(PlayerPhase::Render);
    // 7. immediate-mode GUI
    world_->RunOnGUI();
    RunHooks(PlayerPhase::Gui);
    // 8. end of frame
    routines_->EndOfFrame();
    RunHooks(PlayerPhase::EndOfFrame);
    // 9. deferred destroys
    world_->ProcessDestroys();
    RunHooks(PlayerPhase::FrameEnd);
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Player::Step(double seconds) {
    if (manual_) manual_->Advance(seconds);
    Frame();
}

int Player::Run(int maxFrames) {
    for (int n = 0; !quit_ && (maxFrames < 0 || n < maxFrames); ++n) {
        if (manual_) {
            int target = Time::targetFrameRate();
            manual_->Advance(1.0 / (target > 0 ? target : 60));
        }
        Frame();
    }
    Shutdown();
    return exitCode_;
}

void Player::RequestQuit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

void Player::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    world_->BroadcastApplicationQuit();
    RunHooks(PlayerPhase::Quit);
}

}  // namespace vessa
