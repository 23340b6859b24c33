// GradientColorKey: one colour stop of a Gradient (its alpha is ignored; alpha has its own keys).
#pragma once

#include "engine/math/Color.h"

namespace vessa {

struct GradientColorKey {
    Color color;
    float time = 0.0f;  // 0..1 along the gradient

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& color_, float time_) : color(color_), time(time_) {}

    constexpr bool operator==(const GradientColorKey&) const = default;
};

}  // namespace vessa
