// GradientAlphaKey: one alpha stop of a Gradient.
#pragma once

namespace vessa {

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1 along the gradient

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}

    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

}  // namespace vessa
