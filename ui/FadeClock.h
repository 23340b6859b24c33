// One frame of a fade's clock, shared by the UI fades (UIParticleFade, UICanvasFade): the delay
// counts down first, then the time counts up to the duration. A duration of 0, below or NaN ends the
// fade at once with its end value (t = 1), so nothing divides by it.
#pragma once

#include <optional>

struct FadeFrame {
    float t = 0;         // progress in [0, 1]
    bool ended = false;  // this frame reached the end
};

// Nothing while still in the delay; otherwise the frame's progress. Sets `end` when it ends.
inline std::optional<FadeFrame> StepFade(float dt, float duration, float& delayCount, float& timeCount, bool& end) {
    delayCount -= dt;
    if (delayCount > 0) return std::nullopt;
    timeCount += dt;
    FadeFrame f;
    if (!(timeCount < duration)) {
        end = f.ended = true;
        timeCount = duration;
    }
    f.t = duration > 0 ? timeCount / duration : 1.0f;
    return f;
}
