// Gradient evaluation: colour and alpha are looked up independently in their own sorted stop lists.
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace vessa {

namespace {

// Value of a sorted, non-empty stop list at t; value(key) reads what is interpolated, mix blends two.
template <class Key, class Get, class Mix>
auto Sample(const std::vector<Key>& keys, float t, bool fixed, Get value, Mix mix) {
    if (t <= keys.front().time) return value(keys.front());
    if (t >= keys.back().time) return value(keys.back());
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& hi = *it;
    const Key& lo = *(it - 1);
    if (fixed) return value(hi);
    float span = hi.time - lo.time;
    float f = span > 0.0f ? (t - lo.time) / span : 1.0f;
    return mix(value(lo), value(hi), f);
}

}  // namespace

Gradient::Gradient() {
    SetKeys({}, {});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    if (colorKeys.empty())
        colorKeys = {GradientColorKey(Color::white(), 0.0f), GradientColorKey(Color::white(), 1.0f)};
    if (alphaKeys.empty()) alphaKeys = {GradientAlphaKey(1.0f, 0.0f), GradientAlphaKey(1.0f, 1.0f)};
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    float t = std::isnan(time) ? 0.0f : time;
    bool fixed = mode == GradientMode::Fixed;
    Color c = Sample(
        colorKeys_, t, fixed, [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) { return Color::LerpUnclamped(a, b, f); });
    float a = Sample(
        alphaKeys_, t, fixed, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float x, float y, float f) { return x + (y - x) * f; });
    return {c.r, c.g, c.b, a};
}

}  // namespace vessa
