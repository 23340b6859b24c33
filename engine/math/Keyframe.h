// Keyframe: one key of an AnimationCurve: a value at a time, with the curve's slope arriving at the key
// (inTangent) and leaving it (outTangent), in value units per time unit. An infinite tangent makes
// the segment on that side a step.
#pragma once

namespace vessa {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

    constexpr bool operator==(const Keyframe&) const = default;
};

}  // namespace vessa
