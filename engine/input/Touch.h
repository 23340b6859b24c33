// One finger on the touch screen as the frame sees it: its id, where it is, how far it moved since
// the previous frame, how many quick taps it made, and its phase. Positions are screen pixels with
// the origin at the bottom left.
#pragma once

#include "engine/math/Vector2.h"

namespace vessa {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

enum class TouchType { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition;
    float deltaTime = 0;  // seconds (unscaled) since this touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    float pressure = 1;
    float maximumPossiblePressure = 1;
    float radius = 0;
    float radiusVariance = 0;
    float altitudeAngle = 0;
    float azimuthAngle = 0;
};

}  // namespace vessa
