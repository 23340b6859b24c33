// AnimationCurve: a float function of time given by keys, interpolated between neighbouring keys as a
// cubic Hermite spline (the left key's outTangent, the right key's inTangent), and clamped outside the
// keys: before the first key it is the first value, after the last the last value. Keys are kept
// sorted by time, at most one per time; an empty curve evaluates to 0.
#pragma once

#include <vector>

#include "engine/math/Keyframe.h"

namespace vessa {

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    float Evaluate(float time) const;

    // Inserts a key and returns its index, or -1 when a key already sits at that time (or the time is
    // NaN). The two-argument form gives the key the curve's current slope there, so adding a key on
    // the curve keeps its shape close to what it was.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces key index with key (re-sorting); returns the key's new index, or -1 for a bad index or
    // a time another key holds (the curve is then unchanged).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Replaces all keys; they are sorted by time, and of keys sharing a time the first is kept.
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    // Key index; an index out of range gives a default Keyframe.
    Keyframe operator[](int index) const;

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); a single key when the times
    // are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends, easing in and out between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

private:
    float Slope(float time) const;
    int IndexOf(float time) const;

    std::vector<Keyframe> keys_;
};

}  // namespace vessa
