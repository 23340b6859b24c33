#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MathTestUtil.h"

using namespace vessa;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The curve passes through every key exactly and holds the end values outside the keys.
TEST(AnimationCurve, HitsKeysAndClampsOutside) {
    AnimationCurve c({Keyframe(0, 1, 0, 2), Keyframe(1.5f, -2, 1, -1), Keyframe(4, 3, 0.5f, 0)});
    for (const Keyframe& k : c.keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value) << k.time;
    EXPECT_EQ(c.Evaluate(-10), 1.0f);
    EXPECT_EQ(c.Evaluate(100), 3.0f);
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(0), 7.0f);
}

// Outside the keys each side follows its own wrap mode: Loop repeats the keyed span (cycle
// boundaries land on the start value), PingPong mirrors every other cycle, and Once, Default and
// ClampForever hold the end key. A span of zero length (one key) holds whatever the mode.
TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    AnimationCurve line = AnimationCurve::Linear(1, 0, 3, 1);  // keyed span 1..3, value (t - 1) / 2
    struct Case {
        WrapMode pre, post;
        float time, value;
    };
    const Case cases[] = {
        {WrapMode::ClampForever, WrapMode::Loop, 3.5f, 0.25f},  // 1 + 0.5
        {WrapMode::ClampForever, WrapMode::Loop, 5.0f, 0.0f},   // exactly two cycles on: the start
        {WrapMode::ClampForever, WrapMode::Loop, 0.0f, 0.0f},   // before: clamped
        {WrapMode::Loop, WrapMode::ClampForever, 0.5f, 0.75f},  // 2.5 one cycle back
        {WrapMode::Loop, WrapMode::ClampForever, 9.0f, 1.0f},
        {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 0.75f},  // mirrored: 3 - 0.5
        {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 0.25f},  // second cycle runs forward again
        {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 0.25f},  // mirrored before the start: 1 + 0.5
        {WrapMode::Once, WrapMode::Once, 7.0f, 1.0f},
        {WrapMode::Default, WrapMode::Default, -7.0f, 0.0f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = line;
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << c.time;
    }
    AnimationCurve one({Keyframe(2, 7)});
    one.postWrapMode = WrapMode::Loop;
    EXPECT_EQ(one.Evaluate(10), 7.0f);
    AnimationCurve huge = line;
    huge.postWrapMode = WrapMode::Loop;
    EXPECT_TRUE(std::isfinite(huge.Evaluate(kInf)));
    EXPECT_TRUE(std::isfinite(huge.Evaluate(3e38f)));
    // The wrap modes take part in equality, and a copy keeps them.
    AnimationCurve copy = huge;
    EXPECT_EQ(copy, huge);
    copy.preWrapMode = WrapMode::PingPong;
    EXPECT_FALSE(copy == huge);
}

// Between keys the value is the cubic Hermite blend, with tangents scaled by the segment's length:
// flat tangents give the smoothstep shape, and tangents matching the chord give a straight line even
// on a segment longer than one time unit (forgetting the scaling bends it).
TEST(AnimationCurve, HermiteBetweenKeys) {
    struct Case {
        AnimationCurve curve;
        float time, value;
    };
    const Case cases[] = {
        {AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)}), 0.5f, 0.5f},
        {AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)}), 0.25f, 0.15625f},
        {AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(4, 4, 1, 0)}), 1.0f, 1.0f},
        {AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(4, 4, 1, 0)}), 3.0f, 3.0f},
        // m0 = out * dt = 2, m1 = in * dt = -2 at s = 0.5: 0.125 * 2 - 0.125 * -2 (0.25 unscaled)
        {AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(2, 0, -1, 0)}), 1.0f, 0.5f},
        {AnimationCurve({Keyframe(0, 0, 0, 2), Keyframe(1, 0, 0, 0)}), 0.5f, 0.25f},
        {AnimationCurve::Linear(0, 0, 2, 4), 1.0f, 2.0f},
        {AnimationCurve::Linear(1, 10, 3, 0), 2.5f, 2.5f},
        {AnimationCurve::EaseInOut(0, 0, 1, 10), 0.5f, 5.0f},
        {AnimationCurve::EaseInOut(0, 0, 1, 10), 0.1f, 0.28f},
        {AnimationCurve::Constant(0, 5, 3), 2.0f, 3.0f},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f);
    }
}

// An infinite tangent makes a step: the value holds until the next key.
TEST(AnimationCurve, InfiniteTangentSteps) {
    AnimationCurve c({Keyframe(0, 1, 0, kInf), Keyframe(1, 5, kInf, 0)});
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

// Keys stay sorted whatever order they arrive in, a second key at the same time is refused, and
// adding a key on the curve keeps the curve's shape.
TEST(AnimationCurve, KeyEditing) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(Keyframe(2, 20)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(1, 10)), 1);
    EXPECT_EQ(c.AddKey(Keyframe(1, 99)), -1);
    EXPECT_EQ(c.AddKey(std::numeric_limits<float>::quiet_NaN(), 1), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].value, 10.0f);
    EXPECT_EQ(c[7].value, 0.0f);
    EXPECT_EQ(c.MoveKey(0, Keyframe(3, 30)), 2);
    EXPECT_EQ(c[0].time, 1.0f);
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 0)), -1);
    c.RemoveKey(0);
    c.RemoveKey(42);
    EXPECT_EQ(c.length(), 2);

    AnimationCurve line = AnimationCurve::Linear(0, 0, 4, 8);
    EXPECT_EQ(line.AddKey(1, 2), 1);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2.5f), 5.0f, 1e-5f);

    AnimationCurve dup({Keyframe(1, 1), Keyframe(0, 0), Keyframe(1, 2)});
    ASSERT_EQ(dup.length(), 2);
    EXPECT_EQ(dup[1].value, 1.0f);
}

// Colour and alpha blend independently between their stops, hold their end values outside, arrive
// unsorted without harm, and Fixed mode holds the next stop's value.
TEST(Gradient, EvaluateBlendsColourAndAlpha) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::white());
    g.SetKeys({GradientColorKey(Color::blue(), 1), GradientColorKey(Color::red(), 0)},
              {GradientAlphaKey(1, 0.25f), GradientAlphaKey(0, 0.75f)});
    EXPECT_EQ(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(g.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 1));
    EXPECT_EQ(g.Evaluate(-1), Color(1, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(2), Color(0, 0, 1, 0));
    g.mode = GradientMode::Fixed;
    EXPECT_EQ(g.Evaluate(0.5f), Color(0, 0, 1, 0));
    g.SetKeys({}, {});
    EXPECT_EQ(g.Evaluate(0.5f), Color::white());
}

}  // namespace
