#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ConvexSweep.h"
#include "engine/physics/RayTests.h"

namespace vessa {

bool SphereCollider::BuildWorldShape(const Matrix4x4& m, Bounds& bounds) {
    worldCentre_ = m.MultiplyPoint3x4(center_);
    float scale =
        std::max({m.MultiplyVector(Vector3::right()).magnitude(), m.MultiplyVector(Vector3::up()).magnitude(),
                  m.MultiplyVector(Vector3::forward()).magnitude()});
    worldRadius_ = std::abs(radius_) * scale;
    if (!(worldRadius_ > 0) || !std::isfinite(worldRadius_)) return false;
    bounds.center = worldCentre_;
    bounds.extents = Vector3(worldRadius_, worldRadius_, worldRadius_);
    return true;
}

bool SphereCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    RayTests::Hit h;
    if (!RayTests::Sphere(ray.origin, ray.direction, maxDistance, worldCentre_, worldRadius_, h))
        return false;
    hit.distance = h.distance;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.triangleIndex = -1;
    return true;
}

bool SphereCollider::SweepShape(const ConvexShape& box, const Bounds&, const Vector3& dir, float maxDistance,
                                RaycastHit& hit) const {
    ConvexSweep::Hit h;
    if (!ConvexSweep::Sweep(box, dir, maxDistance, ConvexShape::Point(worldCentre_, worldRadius_), h))
        return false;
    hit.distance = h.distance;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.triangleIndex = -1;
    return true;
}

Vector3 SphereCollider::ClosestPointShape(const Vector3& p) const {
    Vector3 d = p - worldCentre_;
    float dist = d.magnitude();
    if (dist <= worldRadius_) return p;
    return worldCentre_ + d * (worldRadius_ / dist);
}

}  // namespace vessa
