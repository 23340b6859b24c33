// The effect components' random source (billboard roll, line jitter): one seeded generator for the
// process, so a test can seed it and see the same draws. Main thread only.
#pragma once

#include <cstdint>
#include <random>

class EffectRandom {
public:
    static void Seed(uint32_t seed) { Engine().seed(seed); }
    // Uniform in [min, max].
    static float Range(float min, float max) {
        if (!(min < max)) return min;
        return std::uniform_real_distribution<float>(min, max)(Engine());
    }

private:
    static std::mt19937& Engine() {
        static std::mt19937 engine(5489u);
        return engine;
    }
};
