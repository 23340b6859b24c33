#include "render/scene/LodLevels.h"

#include <algorithm>
#include <cmath>

int LodLevels::Level(std::span<const float> thresholds, int maxLod, float relativeHeight) {
    for (size_t i = 0; i < thresholds.size(); ++i)
        if (relativeHeight >= thresholds[i]) return static_cast<int>(i);
    return maxLod;
}

float LodLevels::SceneRelativeHeight(float size, float maxSize, float distance, float lodBias,
                                     float halfAngle) {
    // std::clamp would keep a NaN size; the result is NaN either way and gives the maximum level.
    float s = std::clamp(size, 10.0f, maxSize);
    return s * 0.5f / ((distance / lodBias) * halfAngle);
}

float LodLevels::ModelRelativeHeight(float minDistance, float size, float distance, float lodBias) {
    return minDistance / (distance / (lodBias * size));
}

float LodLevels::HalfAngle(float fieldOfViewDegrees) {
    return std::tan(fieldOfViewDegrees * 0.017453292f * 0.5f);
}

float LodLevels::RoundTenth(float v) {
    // nearbyint follows the default rounding mode, round to nearest with ties to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 10.0) / 10.0);
}
