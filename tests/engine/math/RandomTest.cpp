// The seeded random source: a seed fixes the sequence, and the ranges hold their ends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Random.h"

namespace vessa {
namespace {

std::vector<float> Draw(uint32_t seed, int n) {
    Random::InitState(seed);
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(Random::value());
    return v;
}

// Guards against a seed that does not fix the sequence (tests of weather and effect rolls depend on
// it), seeds that give the same sequence, and draws outside [0, 1].
TEST(RandomTest, SeedFixesSequenceAndValuesStayInRange) {
    EXPECT_EQ(Draw(7, 64), Draw(7, 64));
    EXPECT_NE(Draw(7, 64), Draw(8, 64));
    EXPECT_NE(Draw(0, 8), std::vector<float>(8, Draw(0, 1)[0]));  // seed 0 still moves
    Random::InitState(42);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
}

TEST(RandomTest, Ranges) {
    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(2.0f, -1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
        int k = Random::Range(-2, 3);
        ASSERT_GE(k, -2);
        ASSERT_LT(k, 3);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
}

}  // namespace
}  // namespace vessa
