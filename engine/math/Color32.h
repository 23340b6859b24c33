// Color32: an RGBA colour in bytes, as textures and vertex colours store it. From a Color, each channel
// is clamped to [0, 1], scaled by 255 and rounded half-to-even (NaN becomes 0); to a Color, each byte is
// divided by 255.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/Color.h"

namespace vessa {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}    // NOLINT
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }  // NOLINT

    // Indices 0..2 are r, g, b; any other index reads or writes a (never other memory).
    constexpr uint8_t& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr uint8_t operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    static Color32 Lerp(const Color32& x, const Color32& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // Channels truncate towards zero, as the engine's do; results outside the byte range clamp to it
    // (rather than wrapping).
    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        auto ch = [t](uint8_t p, uint8_t q) {
            float v = Mathf::Clamp(p + (q - p) * t, 0.0f, 255.0f);
            return v > 0.0f ? static_cast<uint8_t>(v) : uint8_t{0};
        };
        return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
    }

    static uint8_t ToByte(float v) {
        if (!(v > 0.0f)) return 0;  // also NaN
        if (v >= 1.0f) return 255;
        return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
    }
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

}  // namespace vessa
