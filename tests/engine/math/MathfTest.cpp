#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

using vessa::Mathf;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct ToIntCase {
    float in;
    int round, floor, ceil;
};

// The *ToInt forms must give defined results for every float: a plain cast of NaN or of an
// out-of-range value is undefined behaviour (and differs between compilers); halves round to even.
TEST(Mathf, ToIntFormsAreDefinedForEveryInput) {
    const ToIntCase cases[] = {
        {kNaN, 0, 0, 0},
        {kInf, INT_MAX, INT_MAX, INT_MAX},
        {-kInf, INT_MIN, INT_MIN, INT_MIN},
        {1e10f, INT_MAX, INT_MAX, INT_MAX},
        {-1e10f, INT_MIN, INT_MIN, INT_MIN},
        {2147483648.0f, INT_MAX, INT_MAX, INT_MAX},
        {2147483520.0f, 2147483520, 2147483520, 2147483520},  // largest float below 2^31
        {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN},
        {2.5f, 2, 2, 3},
        {3.5f, 4, 3, 4},
        {-2.5f, -2, -3, -2},
        {-0.4f, 0, -1, 0},
        {0.6f, 1, 0, 1},
        {-7.0f, -7, -7, -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round);
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
    }
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
}

// Angle helpers must take the short way round across the 0/360 seam, which a plain difference does not.
TEST(Mathf, AnglesWrapAtTheSeam) {
    struct Case {
        float current, target, delta;
    };
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180},  {0, -180, 180},
                          {0, 540, 180},  {720, 30, 30}, {-90, 90, 180}, {45, 44, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(-1, 3), 2.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Repeat(7.5f, 2.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(3, 2), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(5, 2), 1.0f, 1e-6f);
}

// Interpolation helpers: clamping where promised, none where not, and no division by zero.
TEST(Mathf, InterpolationClampsAndGuards) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_NEAR(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Min(3, 1.5f, 2), 1.5f);
    EXPECT_EQ(Mathf::Max(3, 7, -2, 5), 7);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

// Powers of two, including the edges where naive bit tricks overflow or call 0 a power of two.
TEST(Mathf, PowersOfTwo) {
    struct Case {
        int in, next, closest;
        bool isPow;
    };
    const Case cases[] = {
        {0, 0, 0, false},
        {1, 1, 1, true},
        {2, 2, 2, true},
        {3, 4, 4, false},
        {5, 8, 4, false},
        {6, 8, 8, false},
        {700, 1024, 512, false},
        {1000, 1024, 1024, false},
        {64, 64, 64, true},
        {-8, 0, 0, false},
        {1 << 30, 1 << 30, 1 << 30, true},
        {INT_MAX, 1 << 30, 1 << 30, false},
        {INT_MIN, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.isPow);
    }
}

// SmoothDamp approaches without overshooting, respects the speed limit, and a zero frame time leaves
// the state alone instead of producing NaN.
TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float pos = 0.0f, vel = 0.0f;
    for (int i = 0; i < 600; ++i) {
        pos = Mathf::SmoothDamp(pos, 10.0f, vel, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(pos, 10.0f);
        ASSERT_TRUE(std::isfinite(vel));
    }
    EXPECT_NEAR(pos, 10.0f, 1e-3f);

    pos = 0.0f, vel = 0.0f;
    for (int i = 0; i < 60; ++i) pos = Mathf::SmoothDamp(pos, 100.0f, vel, 0.1f, 2.0f, 1.0f / 60.0f);
    EXPECT_LE(pos, 2.0f + 1e-3f);  // one second at no more than 2 units/s
    EXPECT_GT(pos, 1.0f);

    vel = 4.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, vel, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(vel, 4.0f);
}

// The sRGB curves invert each other and hit the published reference point (0.5 encoded ~ 0.214 linear).
TEST(Mathf, GammaCurvesRoundTrip) {
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.21404f, 1e-4f);
    for (float v = 0.0f; v <= 1.0f; v += 0.03125f)
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f) << v;
}

// The noise is deterministic, bounded, continuous and actually varies; far-out or non-finite inputs
// must not hit an undefined float-to-int conversion.
TEST(Mathf, PerlinNoiseIsDeterministicAndBounded) {
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 400; ++i) {
        float x = i * 0.37f - 40.0f, y = i * 0.11f + 3.0f;
        float n = Mathf::PerlinNoise(x, y);
        ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        ASSERT_NEAR(n, Mathf::PerlinNoise(x + 1e-3f, y), 0.01f);
        lo = std::min(lo, n), hi = std::max(hi, n);
    }
    EXPECT_GT(hi - lo, 0.3f);
    EXPECT_EQ(Mathf::PerlinNoise(3.0f, -2.0f), 0.5f);
    for (float f : {1e20f, -1e20f, kInf, kNaN}) {
        float n = Mathf::PerlinNoise(f, 0.5f);
        EXPECT_TRUE(n >= 0.0f && n <= 1.0f);
    }
}

}  // namespace
