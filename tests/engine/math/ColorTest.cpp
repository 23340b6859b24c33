#include "engine/math/Color.h"
#include "engine/math/Color32.h"

#include <gtest/gtest.h>

#include <limits>

#include "MathTestUtil.h"

using namespace vessa;

namespace {

// Colour to byte conversion clamps, scales by 255 and rounds half-to-even; NaN must become 0 rather
// than reach an undefined float-to-byte cast.
TEST(Color32, FromColorClampsAndRounds) {
    struct Case {
        float in;
        int out;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {-0.2f, 0},
        {1.7f, 255},
        {0.2f, 51},
        {0.5f, 128},
        {0.5f / 255, 0},
        {1.5f / 255, 2},
        {2.5f / 255, 2},
        {254.5f / 255, 254},
        {0.999f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Color32 b = Color(c.in, c.in, c.in, c.in);
        EXPECT_EQ(b.r, c.out);
        EXPECT_EQ(b.a, c.out);
    }
}

// Every byte survives byte -> float -> byte; truncating instead of rounding loses some of them.
TEST(Color32, ByteRoundTripIsExact) {
    for (int v = 0; v < 256; ++v) {
        Color32 b(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2), 255);
        Color32 back = Color(b);
        ASSERT_TRUE(back == b) << v;
    }
    Color c = Color32(255, 51, 0, 128);
    EXPECT_EQ(c, Color(1.0f, 0.2f, 0.0f, 128 / 255.0f));
}

// Byte lerp stays in range instead of wrapping when extrapolating.
TEST(Color32, LerpClampsToByteRange) {
    Color32 a(0, 100, 200, 255), b(100, 200, 250, 0);
    EXPECT_TRUE(Color32::Lerp(a, b, 0.5f) == Color32(50, 150, 225, 127));
    EXPECT_TRUE(Color32::LerpUnclamped(a, b, 2.0f) == Color32(200, 255, 255, 0));
    EXPECT_TRUE(Color32::LerpUnclamped(a, b, -2.0f) == Color32(0, 0, 100, 255));
}

// Colour arithmetic is per channel (alpha included), constants have their documented values, and
// grayscale uses the Rec. 601 weights.
TEST(Color, ArithmeticConstantsAndGrayscale) {
    EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
    EXPECT_EQ(Color(0.5f, 0.5f, 1, 1) * Color(0.5f, 1, 0.5f, 0.5f), Color(0.25f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color::gray(), 0.5f), Color(0.25f, 0.25f, 0.25f, 0.5f));
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(), Color::clear());
    EXPECT_NEAR(Color(1, 0.5f, 0.25f).grayscale(), 0.299f + 0.2935f + 0.0285f, 1e-6f);
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.3f).linear().a, 0.3f);
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 1).linear().gamma(), Color(0.2f, 0.4f, 0.6f, 1));
}

}  // namespace
