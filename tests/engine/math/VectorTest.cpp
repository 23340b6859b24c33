#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

using namespace vessa;
using vessa::test::Near;

namespace {

// Equality is approximate at the engine's 1e-5 tolerance, while Equals stays exact.
TEST(Vector3, EqualityIsApproximate) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000009f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0001f));
    EXPECT_FALSE(Vector3(1, 2, 3).Equals(Vector3(1, 2, 3.000009f)));
    EXPECT_TRUE(Vector3::Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3.05f), 0.1f));
    EXPECT_TRUE(Vector2(1, 1) != Vector2(1, 1.1f));
}

// Normalising a tiny or zero vector gives zero rather than NaN or a blown-up direction.
TEST(Vector3, NormalizeHandlesZero) {
    EXPECT_TRUE(Vector3::zero().normalized().Equals(Vector3::zero()));
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().Equals(Vector3::zero()));
    EXPECT_NEAR(Vector3(3, 4, 12).normalized().magnitude(), 1.0f, 1e-6f);
    Vector3 v(0, 0, -5);
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector3::back()));
}

// Cross follows the left-handed convention: right x up = forward.
TEST(Vector3, CrossAndDot) {
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

// Angles: unsigned in [0, 180]; the signed forms take their sign from the turning direction, and
// nearly parallel vectors must not produce NaN from an acos argument just over 1.
TEST(Vector3, AnglesAndSignedAngles) {
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90, 90},    {Vector3::forward(), Vector3::left(), 90, -90},
        {Vector3::forward(), Vector3::back(), 180, 180},   {Vector3(1, 0, 1), Vector3(0, 0, 5), 45, -45},
        {Vector3(1, 1, 1), Vector3(1, 1, 1) * 3.0f, 0, 0}, {Vector3::zero(), Vector3::up(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-3f);
    }
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
}

// Projections, reflection and clamping against hand-computed results.
TEST(Vector3, ProjectReflectClamp) {
    Vector3 v(3, 4, 5);
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3(0, 2, 0)), Vector3(3, 0, 5)));
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2), Vector3(0, 1, 0)));
    EXPECT_TRUE(Near(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12)));
    EXPECT_TRUE(Near(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 6)), Vector3(1, 4, 3)));
    EXPECT_TRUE(Near(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 6)), Vector3(2, 5, 6)));
}

// MoveTowards stops on the target instead of overshooting, and Lerp clamps t while LerpUnclamped
// extrapolates.
TEST(Vector3, MoveTowardsAndLerp) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0)));
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 0, 0), 3), Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::zero(), Vector3(2, 4, 6), 2.0f), Vector3(2, 4, 6)));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::zero(), Vector3(2, 4, 6), 2.0f), Vector3(4, 8, 12)));
    EXPECT_NEAR(Vector3::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f, 1e-6f);
    EXPECT_TRUE(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 4), 1).Equals(Vector2(0, 1)));
    EXPECT_TRUE(Near(Vector4::MoveTowards(Vector4(), Vector4(0, 0, 0, 8), 2), Vector4(0, 0, 0, 2)));
}

// Conversions drop or zero the extra components, and bad indices stay inside the object.
TEST(Vector3, ConversionsAndIndexing) {
    Vector4 v4 = Vector3(1, 2, 3);
    EXPECT_TRUE(v4.Equals(Vector4(1, 2, 3, 0)));
    Vector2 v2 = Vector3(1, 2, 3);
    EXPECT_TRUE(v2.Equals(Vector2(1, 2)));
    Vector3 v3 = Vector2(5, 6);
    EXPECT_TRUE(v3.Equals(Vector3(5, 6, 0)));
    Vector3 w(7, 8, 9);
    EXPECT_EQ(w[0], 7.0f);
    EXPECT_EQ(w[2], 9.0f);
    EXPECT_EQ(w[99], 9.0f);
    w[1] = 4.0f;
    EXPECT_EQ(w.y, 4.0f);
}

}  // namespace
