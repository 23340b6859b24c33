// Mathf's out-of-line parts: angle wrapping, damping, colour-space curves and the noise.
#include "engine/math/Mathf.h"

#include <algorithm>

namespace vessa {

float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot: once past the target, stop there.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::GammaToLinearSpace(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

namespace {

// Integer hash of a lattice corner; a hash instead of a permutation table keeps the noise free of the
// 256-cell period.
uint32_t HashCorner(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// Dot product of the corner's gradient (one of eight directions) with the offset to the point.
double Gradient(uint32_t hash, double dx, double dy) {
    switch (hash & 7u) {
        case 0:
            return dx + dy;
        case 1:
            return -dx + dy;
        case 2:
            return dx - dy;
        case 3:
            return -dx - dy;
        case 4:
            return dx;
        case 5:
            return -dx;
        case 6:
            return dy;
        default:
            return -dy;
    }
}

double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

int32_t LatticeCell(double v) {
    double f = std::floor(v);
    // Far-out (or non-finite) coordinates fold onto a finite cell instead of an undefined conversion.
    if (!(f > -2147483647.0 && f < 2147483647.0)) return 0;
    return static_cast<int32_t>(f);
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    double fx = x, fy = y;
    int32_t ix = LatticeCell(fx), iy = LatticeCell(fy);
    double dx = fx - std::floor(fx), dy = fy - std::floor(fy);
    if (ix == 0 && !(std::floor(fx) == 0.0)) dx = 0.0;
    if (iy == 0 && !(std::floor(fy) == 0.0)) dy = 0.0;
    double n00 = Gradient(HashCorner(ix, iy), dx, dy);
    double n10 = Gradient(HashCorner(ix + 1, iy), dx - 1.0, dy);
    double n01 = Gradient(HashCorner(ix, iy + 1), dx, dy - 1.0);
    double n11 = Gradient(HashCorner(ix + 1, iy + 1), dx - 1.0, dy - 1.0);
    double u = Fade(dx), v = Fade(dy);
    double nx0 = n00 + u * (n10 - n00);
    double nx1 = n01 + u * (n11 - n01);
    double n = nx0 + v * (nx1 - nx0);
    // With these gradients the raw value stays within [-1, 1].
    return static_cast<float>(std::clamp(0.5 + 0.5 * n, 0.0, 1.0));
}

}  // namespace vessa
