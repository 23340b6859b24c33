// AnimationCurve: a float function of time given by keys, interpolated between neighbouring keys as a
// cubic Hermite spline (the left key's outTangent, the right key's inTangent). Outside the keys the
// wrap modes decide: preWrapMode before the first key, postWrapMode after the last. Loop repeats the
// keyed span, PingPong repeats it mirrored, every other mode (the default ClampForever, Once,
// Default) holds the end key's value. Keys are kept sorted by time, at most one per time; an empty
// curve evaluates to 0, a one-key curve is that key's value everywhere.
#pragma once

#include <vector>

#include "engine/math/Keyframe.h"
#include "engine/math/WrapMode.h"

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

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

    // Same keys (bit for bit equal fields) and the same wrap modes.
    bool operator==(const AnimationCurve&) const = default;

private:
    float Slope(float time) const;
    // time mapped into the keyed span by the wrap mode of its side (keys_.size() >= 2).
    float Wrap(float time) const;
    int IndexOf(float time) const;

    std::vector<Keyframe> keys_;
};

}  // namespace vessa
