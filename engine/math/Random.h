// A seeded uniform random source for engine code whose draws must repeat in tests (weather, effect
// rolls). One generator per process, as the engine's: InitState fixes the sequence; without it the
// sequence starts from a fixed seed.
#pragma once

#include <cstdint>

namespace vessa {

class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [min, max] (floats; either order).
    static float Range(float min, float max);
    // Uniform integer in [min, max) (max excluded; min when max <= min).
    static int Range(int min, int max);
};

}  // namespace vessa
