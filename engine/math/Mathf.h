// Mathf: the engine's scalar maths. Constants, clamping and interpolation, angle helpers that wrap at
// 360 degrees, rounding with defined integer results, power-of-two helpers, colour-space curves and a
// deterministic 2D gradient noise. Everything works in float, as the engine's scripts expect.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace vessa {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // The smallest positive float (a denormal), as the engine defines it on desktop targets.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    // Clamp keeps the engine's comparison order, so a NaN value passes through unchanged.
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b, rather than a division by zero.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    static float LerpAngle(float a, float b, float t);
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        float d = target - current;
        if ((d < 0 ? -d : d) <= maxDelta) return target;
        return current + Sign(d) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Wraps t into [0, length].
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target. The engine's form reads the frame time itself; this
    // library sits below the clock, so deltaTime is passed in. deltaTime <= 0 returns current and
    // leaves currentVelocity alone (the textbook form divides by it).
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    // Relative comparison with a floor, so values near zero still compare sensibly.
    static bool Approximately(float a, float b);
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // Round is half-to-even (2.5 -> 2, 3.5 -> 4), like the engine.
    static float Round(float f) { return std::nearbyint(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // The *ToInt forms always give a defined int: NaN gives 0, and results beyond the int range
    // (including +/-Infinity) clamp to INT_MAX / INT_MIN.
    static int RoundToInt(float f) { return ToInt(std::nearbyint(f)); }
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }

    // Min/Max of two or more values; mixed argument types use their common type.
    template <class A, class B, class... Rest>
    static constexpr auto Min(A a, B b, Rest... rest) {
        using T = std::common_type_t<A, B, Rest...>;
        T m = static_cast<T>(a) < static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
        if constexpr (sizeof...(rest) > 0)
            return Min(m, rest...);
        else
            return m;
    }
    template <class A, class B, class... Rest>
    static constexpr auto Max(A a, B b, Rest... rest) {
        using T = std::common_type_t<A, B, Rest...>;
        T m = static_cast<T>(a) > static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
        if constexpr (sizeof...(rest) > 0)
            return Max(m, rest...);
        else
            return m;
    }

    static constexpr float Abs(float f) { return f < 0 ? -f : f; }
    // INT_MIN has no positive counterpart; it maps to INT_MAX instead of overflowing.
    static constexpr int Abs(int v) {
        return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : (v < 0 ? -v : v);
    }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // Zero and negative values are not powers of two.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Smallest power of two >= value; 0 for value <= 0; 1 << 30 for anything above it (the largest
    // power of two an int holds).
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 0) return 0;
        if (value > (1 << 30)) return 1 << 30;
        unsigned v = static_cast<unsigned>(value) - 1u;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
    // Nearest power of two; a tie goes to the larger one. 0 for value <= 0.
    static constexpr int ClosestPowerOfTwo(int value) {
        if (value <= 0) return 0;
        int next = NextPowerOfTwo(value);
        int prev = next >> 1;
        if (next == (1 << 30) && value > next) return next;
        return (prev > 0 && value - prev < next - value) ? prev : next;
    }

    // sRGB transfer curves, per channel value in [0, 1].
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);

    // Deterministic 2D gradient noise in [0, 1]; the same inputs give the same value on every run and
    // platform. Integer lattice points give 0.5.
    static float PerlinNoise(float x, float y);

private:
    static int ToInt(float f) {
        if (std::isnan(f)) return 0;
        // 2147483648.0f is the first float above INT_MAX; floats below it convert exactly.
        if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }
};

}  // namespace vessa
