// Guards for numbers that scripts and scene data hand the scene rendering components, where plain C++
// would be undefined or would build something invalid: pixel sizes from floats (NaN, infinities,
// values below one) and shift counts outside 0..31.
#pragma once

#include <cmath>

namespace scenemath {

// A render-target side from a float: truncated toward zero, NaN and anything below 1 give 1, values
// beyond the int range saturate.
inline int PixelSize(float v) {
    if (!(v >= 1.0f)) return 1;  // NaN, negatives, below one
    if (v >= 2147483648.0f) return 2147483647;
    return static_cast<int>(v);
}

// `value` shifted right by `bits` with the count masked to 0..31, as the hardware does; at least 1.
inline int ShiftRightAtLeastOne(int value, int bits) {
    const unsigned shifted = static_cast<unsigned>(value) >> (static_cast<unsigned>(bits) & 31u);
    const int s = static_cast<int>(shifted);
    return s >= 1 ? s : 1;
}

// The bit of layer `m` with the index masked to 0..31.
inline int LayerBit(int m) {
    return static_cast<int>(1u << (static_cast<unsigned>(m) & 31u));
}

}  // namespace scenemath
