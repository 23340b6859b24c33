// Frustum planes of a view-projection matrix and the box test against them, as culling uses them.
// The planes are read off the matrix's rows (left, right, bottom, top, near, far), so whatever the
// matrix does (an oblique near plane, a hand-set projection) is what culls. A plane (a, b, c, d)
// keeps the points with a*x + b*y + c*z + d >= 0.
#pragma once

#include <array>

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
    static bool TestPlanesAABB(const Planes& planes, const Bounds& b) {
        return TestPlanes(planes, b) != CullResult::Outside;
    }
};

}  // namespace vessa
