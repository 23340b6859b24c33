// Frustum planes of a view-projection matrix and the box test against them, as culling uses them.
// The planes are read off the matrix's rows (left, right, bottom, top, near, far), so whatever the
// matrix does (an oblique near plane, a hand-set projection) is what culls. A plane (a, b, c, d)
// keeps the points with a*x + b*y + c*z + d >= 0.
#pragma once

#include <array>
#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace vessa {

enum class CullResult { Outside = 0, Intersecting = 1, Inside = 2 };

class GeometryUtility {
public:
    using Planes = std::array<Vector4, 6>;
    static Planes CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
    // Three-state box test: Outside when wholly behind one plane, Inside when in front of all.
    static CullResult TestPlanes(const Planes& planes, const Bounds& b);
    // Not wholly outside: the culling test, without branches per plane (boxes near the frustum's
    // sides make the three-state test's early exits mispredict).
    static bool TestPlanesAABB(const Planes& planes, const Bounds& b) {
        bool outside = false;
        for (const Vector4& p : planes) {
            float s = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            float r = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
            outside |= s + r < 0;
        }
        return !outside;
    }
};

}  // namespace vessa
