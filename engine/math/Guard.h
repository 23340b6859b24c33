// Guards for what C++ leaves undefined when numbers come from scripts or data: shift counts masked
// to 0..31, render-target sizes clamped to at least 1, float-to-int truncation of NaN and of values
// beyond the int range, and divisors that must not be zero. Every effect or component that sizes
// targets or divides by a script-set value goes through these instead of writing its own.
#pragma once

#include <cmath>
#include <limits>

namespace vessa {

class Guard {
public:
    // value >> count with the count taken modulo 32 (arithmetic shift, as the engine's language does).
    static constexpr int Shift(int value, int count) { return value >> (count & 31); }
    // A render-target side: at least 1 pixel.
    static constexpr int Size(int value) { return value < 1 ? 1 : value; }
    // A side shifted right by a script-set count, then clamped to at least 1.
    static constexpr int ShiftedSize(int value, int count) { return Size(Shift(value, count)); }
    // Truncation toward zero; NaN gives 0, values beyond the int range (and infinities) the nearest
    // int limit.
    static int ToInt(float f) {
        if (std::isnan(f)) return 0;
        if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }
    // A count used as a divisor: values below 1 count as 1.
    static constexpr int AtLeastOne(int value) { return value < 1 ? 1 : value; }
};

}  // namespace vessa
