// Frame timing as scripts and components read it. The Player writes these values at the start of
// each frame and around each fixed step; everything else only reads them (fixedDeltaTime,
// maximumDeltaTime, timeScale and the target frame rate are settable).
#pragma once

namespace vessa {

class IClock;
class Player;

class Time {
public:
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return inFixed_ ? fixedDeltaTime_ : unscaledDeltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void set_fixedDeltaTime(float v) { fixedDeltaTime_ = v > 1e-4f ? v : 1e-4f; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void set_maximumDeltaTime(float v) { maximumDeltaTime_ = v > 1e-4f ? v : 1e-4f; }
    static float timeScale() { return timeScale_; }
    static void set_timeScale(float v) { timeScale_ = v >= 0 ? v : 0; }
    static int frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixed_; }
    // Seconds of the frame clock since the Player started, read live.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // Target frames per second; -1 means as fast as possible.
    static int targetFrameRate() { return targetFrameRate_; }
    static void set_targetFrameRate(int v) { targetFrameRate_ = v; }

private:
    friend class Player;
    static void Reset();

    static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 0.3333333f, timeScale_ = 1;
    static inline int frameCount_ = 0, targetFrameRate_ = -1;
    static inline bool inFixed_ = false;
    static inline const IClock* clock_ = nullptr;
    static inline double clockOrigin_ = 0;
};

}  // namespace vessa
