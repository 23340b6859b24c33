// Clocks that drive the frame loop. The real clock reads a monotonic clock and really sleeps;
// the manual clock only moves when told to, so tests can step time exactly and never sleep.
#pragma once

#include <chrono>
#include <thread>

namespace vessa {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary fixed origin; never goes backwards.
    virtual double Now() const = 0;
    // Blocks (or, for a manual clock, jumps) until Now() >= t.
    virtual void SleepUntil(double t) = 0;
};

class RealClock : public IClock {
public:
    RealClock() : origin_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
    }
    void SleepUntil(double t) override {
        double now = Now();
        if (t > now) std::this_thread::sleep_for(std::chrono::duration<double>(t - now));
    }

private:
    std::chrono::steady_clock::time_point origin_;
};

class ManualClock : public IClock {
public:
    double Now() const override { return now_; }
    void SleepUntil(double t) override {
        if (t > now_) now_ = t;
    }
    void Advance(double seconds) {
        if (seconds > 0) now_ += seconds;
    }
    void Set(double t) {
        if (t > now_) now_ = t;
    }

private:
    double now_ = 0;
};

}  // namespace vessa
