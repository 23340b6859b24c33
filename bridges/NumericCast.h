// Float-to-integer conversion for values that come from outside (the Java side, script numbers,
// quotients that may be 0/0): truncation toward zero, NaN gives 0 and anything beyond the target's
// range is clamped to its limits, so no conversion is ever undefined behaviour.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace Game::Vek {

template <std::integral I>
inline I SaturatingCast(double v) {
    if (std::isnan(v)) return 0;
    // Both limits are exact doubles for every integer width up to 64 bits (max rounds up to 2^n,
    // which is already out of range), so the comparisons are exact.
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
    if (v <= lo) return std::numeric_limits<I>::min();
    if (v >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

}  // namespace Game::Vek
