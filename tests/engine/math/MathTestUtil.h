// Shared helpers for the math tests: readable printing of the value types in failure messages, and
// comparisons by effect (two rotations are equal when they move the axes to the same places).
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vessa {

inline std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace vessa

namespace vessa::test {

inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tol = 1e-4f) {
    if (Vector2::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    if (Vector3::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline ::testing::AssertionResult Near(const Vector4& actual, const Vector4& expected, float tol = 1e-4f) {
    if (Vector4::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Same rotation: every basis axis lands within tol of the other rotation's image of it.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-4f) {
    for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        Vector3 pa = a * axis, pb = b * axis;
        if (Vector3::Distance(pa, pb) > tol)
            return ::testing::AssertionFailure()
                   << a << " and " << b << " move " << axis << " to " << pa << " and " << pb;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vessa::test
