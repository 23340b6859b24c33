#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ConvexSweep.h"
#include "engine/physics/RayTests.h"

namespace vessa {

namespace {
constexpr float kFlat = 1e-6f;  // half thickness given to a box that is flat on one axis
}

bool BoxCollider::BuildWorldShape(const Matrix4x4& m, Bounds& bounds) {
    worldCentre_ = m.MultiplyPoint3x4(center_);
    int& flatAxis = flatAxis_;
    flatAxis = -1;
    for (int i = 0; i < 3; ++i) {
        Vector3 unit(i == 0, i == 1, i == 2);
        axes_[i] = m.MultiplyVector(unit) * (size_[i] * 0.5f);
        if (!(axes_[i].sqrMagnitude() > kFlat * kFlat)) {
            if (flatAxis >= 0) return false;  // a line or a point
            flatAxis = i;
        }
    }
    if (flatAxis >= 0) {
        Vector3 n = Vector3::Cross(axes_[(flatAxis + 1) % 3], axes_[(flatAxis + 2) % 3]).normalized();
        if (n == Vector3::zero()) return false;
        axes_[flatAxis] = n * kFlat;
    }
    // Inverse of the matrix whose columns are the axes, by cofactors: row i is the cross product of
    // the other two axes over the determinant.
    float det = Vector3::Dot(axes_[0], Vector3::Cross(axes_[1], axes_[2]));
    if (!std::isfinite(det) || det == 0.0f) return false;
    for (int i = 0; i < 3; ++i)
        inverseRows_[i] = Vector3::Cross(axes_[(i + 1) % 3], axes_[(i + 2) % 3]) / det;
    Vector3 ext;
    for (int k = 0; k < 3; ++k)
        ext[k] = std::abs(axes_[0][k]) + std::abs(axes_[1][k]) + std::abs(axes_[2][k]);
    bounds.center = worldCentre_;
    bounds.extents = ext;
    return std::isfinite(ext.x + ext.y + ext.z + worldCentre_.x + worldCentre_.y + worldCentre_.z);
}

bool BoxCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    RayTests::Hit h;
    if (!RayTests::Box(ray.origin, ray.direction, maxDistance, worldCentre_, axes_, inverseRows_, h))
        return false;
    if (flatAxis_ >= 0) {
        // The thickness of a flat box is only there to keep it invertible: report the plane itself.
        Vector3 n = axes_[flatAxis_].normalized();
        h.point -= n * Vector3::Dot(h.point - worldCentre_, n);
    }
    hit.distance = h.distance;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.triangleIndex = -1;
    return true;
}

bool BoxCollider::SweepShape(const ConvexShape& box, const Bounds&, const Vector3& dir, float maxDistance,
                             RaycastHit& hit) const {
    ConvexSweep::Hit h;
    if (!ConvexSweep::Sweep(box, dir, maxDistance,
                            ConvexShape::Box(worldCentre_, axes_[0], axes_[1], axes_[2]), h))
        return false;
    hit.distance = h.distance;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.triangleIndex = -1;
    return true;
}

Vector3 BoxCollider::ClosestPointShape(const Vector3& p) const {
    // In the box's own coordinates (half edges of length 1) the nearest point is a clamp per axis;
    // exact for a box whose axes are at right angles (any box not under a sheared parent).
    Vector3 d = p - worldCentre_;
    Vector3 q = worldCentre_;
    for (int i = 0; i < 3; ++i) {
        float u = i == flatAxis_ ? 0.0f : Vector3::Dot(inverseRows_[i], d);
        q += axes_[i] * std::clamp(u, -1.0f, 1.0f);
    }
    return q;
}

}  // namespace vessa
