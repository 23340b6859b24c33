#include "engine/render/GeometryUtility.h"

#include <cmath>

namespace vessa {

GeometryUtility::Planes GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    auto add = [](const Vector4& a, const Vector4& b, float s) {
        return Vector4(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w);
    };
    Planes p{add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
             add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
    // Normalised, so the box test's distances are in world units.
    for (auto& v : p) {
        float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (len > 0) v = Vector4(v.x / len, v.y / len, v.z / len, v.w / len);
    }
    return p;
}

CullResult GeometryUtility::TestPlanes(const Planes& planes, const Bounds& b) {
    bool inside = true;
    for (const Vector4& p : planes) {
        float s = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        float r = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
        if (s + r < 0) return CullResult::Outside;
        if (s - r < 0) inside = false;
    }
    return inside ? CullResult::Inside : CullResult::Intersecting;
}

}  // namespace vessa
