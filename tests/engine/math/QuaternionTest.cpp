#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MathTestUtil.h"

using namespace vessa;
using vessa::test::Near;
using vessa::test::SameRotation;

namespace {

// Euler angles rotate about z first, then x, then y; each single-axis turn goes clockwise when looking
// along the axis (left-handed). A wrong order or handedness moves at least one of these points.
TEST(Quaternion, EulerOrderAndHandedness) {
    struct Case {
        Vector3 euler, point, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},   // x before y
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},     // z before y
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},  // z before x
        {{30, 0, 0}, Vector3(0, 0, 2), Vector3(0, -1, std::sqrt(3.0f))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler << " on " << c.point);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.point, c.expected));
    }
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                          Quaternion::AngleAxis(-25, Vector3::right()) *
                          Quaternion::AngleAxis(70, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(-25, 40, 70), composed));
}

std::vector<Vector3> RoundTripAngles() {
    std::vector<Vector3> out = {
        {10, 20, 30},      {-10, -20, -30}, {89.9f, 10, 20},      {90, 30, 0},  {90, 0, 45},
        {-90, 45, 10},     {270, 10, 0},    {180, 0, 0},          {0, 180, 0},  {45, -120, 300},
        {360, 720, -360},  {89.999f, 0, 0}, {-89.99f, 170, -170}, {90, 90, 90}, {-90, -90, -90},
        {89.5f, 200, 100}, {0, 0, 0},
    };
    for (float x = -180; x <= 180; x += 30)
        for (float y = -180; y <= 180; y += 60)
            for (float z = -180; z <= 180; z += 60) out.push_back({x, y, z});
    return out;
}

// eulerAngles must hand back angles that rebuild the same rotation for every input, including the
// gimbal poles at x = +/-90 where y and z turn about the same axis, and each angle in [0, 360).
TEST(Quaternion, EulerAnglesRoundTrip) {
    for (const Vector3& e : RoundTripAngles()) {
        SCOPED_TRACE(::testing::Message() << "euler " << e);
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(back.x <= 90.0f + 1e-3f || back.x >= 270.0f - 1e-3f) << back;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 2e-4f)) << back;
    }
}

// Away from the poles the extracted angles are the ones put in, wrapped into [0, 360).
TEST(Quaternion, EulerAnglesRecoverInputs) {
    EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30).eulerAngles(), Vector3(10, 20, 30), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(-10, -20, -30).eulerAngles(), Vector3(350, 340, 330), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::identity().eulerAngles(), Vector3::zero(), 1e-5f));
    // At the pole the turn about the vertical lands in y with z = 0.
    Vector3 pole = Quaternion::Euler(90, 30, 0).eulerAngles();
    EXPECT_NEAR(pole.x, 90.0f, 1e-2f);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(pole), Quaternion::Euler(90, 30, 0)));
}

// LookRotation points +z along forward and keeps +y on up's side of the plane; the degenerate inputs
// (zero forward, up parallel to forward) still give valid rotations.
TEST(Quaternion, LookRotationForwardAndUp) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},     {{0, 0, -1}, {0, 1, 0}}, {{1, 2, 3}, {0, 1, 0}},
        {{0, -1, 0.2f}, {0, 1, 0}}, {{3, 0, 4}, {1, 1, 0}},  {{0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.forward << " up " << c.up);
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()));
        EXPECT_TRUE(Near(q * Vector3::up(), Vector3::ProjectOnPlane(c.up, c.forward).normalized()));
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    Quaternion straightUp = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    EXPECT_TRUE(Near(straightUp * Vector3::forward(), Vector3::up()));
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(straightUp, straightUp)), 1.0f, 1e-5f);
}

// FromToRotation turns one direction onto another, including exactly opposite directions (where the
// cross product vanishes).
TEST(Quaternion, FromToRotation) {
    const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}},  {{1, 2, 3}, {-3, 0, 1}}, {{0, 0, 1}, {0, 0, -1}},
                                {{1, 0, 0}, {-2, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}, {{2, 2, 0}, {1, 1, 0}}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(::testing::Message() << p[0] << " -> " << p[1]);
        Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized()));
    }
}

// Slerp hits both endpoints exactly, turns half the angle at t = 0.5, clamps t, goes the short way when
// the second quaternion is the negated form, and SlerpUnclamped extrapolates.
TEST(Quaternion, SlerpEndpointsAndMidpoint) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::Euler(-40, 100, 5);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));

    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::AngleAxis(120, Vector3(1, 1, 0));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::AngleAxis(60, Vector3(1, 1, 0))));
    Quaternion negated(-to.x, -to.y, -to.z, -to.w);
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(from, negated, 0.5f), Quaternion::AngleAxis(60, Vector3(1, 1, 0))));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, Quaternion::AngleAxis(30, Vector3::up()), 2.0f),
                             Quaternion::AngleAxis(60, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::AngleAxis(60, Vector3(1, 1, 0))));
    // Nearly identical inputs must not divide by sin(~0).
    Quaternion c = Quaternion::AngleAxis(0.001f, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, c, 0.5f), from));
}

// Inverse undoes a rotation; AngleAxis/ToAngleAxis round trip; Angle and RotateTowards measure and step
// in degrees.
TEST(Quaternion, InverseAngleAxisAndRotateTowards) {
    Quaternion q = Quaternion::Euler(33, -71, 12);
    Vector3 p(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * p), p));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(75, Vector3(0, 3, 4)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(0, 0.6f, 0.8f)));
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Near(axis, Vector3::right()));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(50, Vector3::zero()), Quaternion::identity()));

    Quaternion to = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), to), 90.0f, 1e-3f);
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), to, 30);
    EXPECT_TRUE(SameRotation(step, Quaternion::AngleAxis(30, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), to, 500), to));
}

// Equality follows the engine: nearly identical rotations compare equal; the negated form does not.
TEST(Quaternion, EqualityAndNormalize) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.0001f));
    EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_TRUE(Quaternion().Equals(Quaternion::identity()));
    EXPECT_TRUE(Quaternion::Normalize(Quaternion(0, 0, 0, 0)).Equals(Quaternion::identity()));
    Quaternion n = Quaternion(0, 0, 3, 4).normalized();
    EXPECT_NEAR(n.z, 0.6f, 1e-6f);
    EXPECT_NEAR(n.w, 0.8f, 1e-6f);
}

}  // namespace
