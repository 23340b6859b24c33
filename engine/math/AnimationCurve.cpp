// AnimationCurve's evaluation and key editing. Keys stay sorted, so a segment is found by binary search.
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace vessa {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Index of the segment [i, i + 1] holding time (keys.size() >= 2, time strictly inside the keys).
size_t SegmentOf(const std::vector<Keyframe>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin()) - 1;
}

}  // namespace

float AnimationCurve::Wrap(float time) const {
    const float start = keys_.front().time, end = keys_.back().time;
    WrapMode mode = time < start ? preWrapMode : postWrapMode;
    if (mode != WrapMode::Loop && mode != WrapMode::PingPong) return time;  // clamped by the caller
    const double span = double(end) - start;
    if (!(span > 0) || !std::isfinite(time)) return time;
    double cycles = (double(time) - start) / span;
    double whole = std::floor(cycles);
    double frac = cycles - whole;  // 0 <= frac < 1
    if (mode == WrapMode::PingPong && std::fmod(std::fabs(whole), 2.0) == 1.0) frac = 1.0 - frac;
    // Looping lands exactly on the start at every cycle boundary; the mirror lands on the end.
    return static_cast<float>(start + frac * span);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (std::isnan(time)) return keys_.front().value;
    if (keys_.size() >= 2 && (time < keys_.front().time || time > keys_.back().time)) time = Wrap(time);
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    size_t i = SegmentOf(keys_, time);
    const Keyframe& k0 = keys_[i];
    const Keyframe& k1 = keys_[i + 1];
    double dt = double(k1.time) - k0.time;
    double m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;  // stepped segment
    double s = (time - k0.time) / dt;
    double s2 = s * s, s3 = s2 * s;
    double v = (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value +
               (s3 - s2) * m1;
    return static_cast<float>(v);
}

float AnimationCurve::Slope(float time) const {
    if (keys_.size() < 2 || time <= keys_.front().time || time >= keys_.back().time) return 0.0f;
    size_t i = SegmentOf(keys_, time);
    const Keyframe& k0 = keys_[i];
    const Keyframe& k1 = keys_[i + 1];
    double dt = double(k1.time) - k0.time;
    double m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return 0.0f;
    double s = (time - k0.time) / dt;
    double s2 = s * s;
    double d = (6 * s2 - 6 * s) * k0.value + (3 * s2 - 4 * s + 1) * m0 + (-6 * s2 + 6 * s) * k1.value +
               (3 * s2 - 2 * s) * m1;
    return static_cast<float>(d / dt);
}

int AnimationCurve::IndexOf(float time) const {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), ByTime);
    return (it != keys_.end() && it->time == time) ? static_cast<int>(it - keys_.begin()) : -1;
}

int AnimationCurve::AddKey(float time, float value) {
    float slope = Slope(time);
    return AddKey(Keyframe(time, value, slope, slope));
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (std::isnan(key.time) || IndexOf(key.time) >= 0) return -1;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key, ByTime);
    it = keys_.insert(it, key);  // keys_.begin() only after the insert: it may reallocate
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length() || std::isnan(key.time)) return -1;
    int existing = IndexOf(key.time);
    if (existing >= 0 && existing != index) return -1;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const Keyframe& k) { return std::isnan(k.time); }),
               keys.end());
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    keys_ = std::move(keys);
}

Keyframe AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) return {};
    return keys_[static_cast<size_t>(index)];
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.0f, tangent), Keyframe(timeEnd, valueEnd, tangent, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

}  // namespace vessa
