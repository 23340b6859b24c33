#include "engine/time/Time.h"

#include "engine/time/Clock.h"

namespace vessa {

double Time::realtimeSinceStartupAsDouble() { return clock_ ? clock_->Now() - clockOrigin_ : 0.0; }

float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

void Time::Reset() {
    time_ = unscaledTime_ = fixedTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    maximumDeltaTime_ = 0.3333333f;
    timeScale_ = 1;
    frameCount_ = 0;
    targetFrameRate_ = -1;
    inFixed_ = false;
    clock_ = nullptr;
    clockOrigin_ = 0;
}

}  // namespace vessa
