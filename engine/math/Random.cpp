#include "engine/math/Random.h"

namespace vessa {

namespace {
// xorshift128: small state, a full period and the same sequence on every platform.
struct State {
    uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
} g;

uint32_t Next() {
    uint32_t t = g.x ^ (g.x << 11);
    g.x = g.y;
    g.y = g.z;
    g.z = g.w;
    g.w = g.w ^ (g.w >> 19) ^ t ^ (t >> 8);
    return g.w;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    // Spread the seed over the four words with a multiply-add (never all zero).
    g.x = seed;
    g.y = g.x * 1812433253u + 1;
    g.z = g.y * 1812433253u + 1;
    g.w = g.z * 1812433253u + 1;
    if ((g.x | g.y | g.z | g.w) == 0) g.w = 1;
}

float Random::value() {
    // 24 bits so every value is exact in a float, divided so 1 itself can come out.
    return float(Next() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Next() % span));
}

}  // namespace vessa
