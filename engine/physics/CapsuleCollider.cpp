#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ConvexSweep.h"
#include "engine/physics/RayTests.h"

namespace vessa {

bool CapsuleCollider::BuildWorldShape(const Matrix4x4& m, Bounds& bounds) {
    Vector3 cols[3] = {m.MultiplyVector(Vector3::right()), m.MultiplyVector(Vector3::up()),
                       m.MultiplyVector(Vector3::forward())};
    int d = direction_;
    float axisScale = cols[d].magnitude();
    float crossScale = std::max(cols[(d + 1) % 3].magnitude(), cols[(d + 2) % 3].magnitude());
    worldRadius_ = std::abs(radius_) * crossScale;
    if (!(worldRadius_ > 0) || !std::isfinite(worldRadius_)) return false;
    float half = std::max(std::abs(height_) * axisScale * 0.5f - worldRadius_, 0.0f);
    Vector3 centre = m.MultiplyPoint3x4(center_);
    Vector3 axis = cols[d].normalized() * half;
    worldA_ = centre - axis;
    worldB_ = centre + axis;
    Vector3 ext(std::abs(axis.x) + worldRadius_, std::abs(axis.y) + worldRadius_,
                std::abs(axis.z) + worldRadius_);
    bounds.center = centre;
    bounds.extents = ext;
    return std::isfinite(ext.x + ext.y + ext.z + centre.x + centre.y + centre.z);
}

bool CapsuleCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    RayTests::Hit h;
    if (!RayTests::Capsule(ray.origin, ray.direction, maxDistance, worldA_, worldB_, worldRadius_, h))
        return false;
    hit.distance = h.distance;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.triangleIndex = -1;
    return true;
}

bool CapsuleCollider::SweepShape(const ConvexShape& box, const Bounds&, const Vector3& dir, float maxDistance,
                                 RaycastHit& hit) const {
    ConvexSweep::Hit h;
    if (!ConvexSweep::Sweep(box, dir, maxDistance, ConvexShape::Segment(worldA_, worldB_, worldRadius_), h))
        return false;
    hit.distance = h.distance;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.triangleIndex = -1;
    return true;
}

Vector3 CapsuleCollider::ClosestPointShape(const Vector3& p) const {
    // The nearest point of the axis segment, then the sphere of the radius around it.
    Vector3 ab = worldB_ - worldA_;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 0 ? std::clamp(Vector3::Dot(p - worldA_, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vector3 c = worldA_ + ab * t;
    Vector3 d = p - c;
    float dist = d.magnitude();
    if (dist <= worldRadius_) return p;
    return c + d * (worldRadius_ / dist);
}

}  // namespace vessa
