// SphereCollider: a sphere of `radius` around `center` (local space). As in the engine, the world
// radius is the local radius times the largest axis scale of the transform, so a non-uniformly
// scaled sphere stays a sphere that encloses the scaled one.
#pragma once

#include "engine/physics/Collider.h"

namespace vessa {

class SphereCollider : public Collider {
    VESSA_OBJECT(SphereCollider, Collider)
public:
    SphereCollider() = default;

    const Vector3& center() const { return center_; }
    void set_center(const Vector3& c) {
        center_ = c;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void set_radius(float r) {
        radius_ = r;
        ShapeChanged();
    }

protected:
    SphereCollider(const SphereCollider& o) : Collider(o), center_(o.center_), radius_(o.radius_) {}
    bool BuildWorldShape(const Matrix4x4& localToWorld, Bounds& bounds) override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    bool SweepShape(const ConvexShape& box, const Bounds& boxBounds, const Vector3& dir, float maxDistance,
                    RaycastHit& hit) const override;
    Vector3 ClosestPointShape(const Vector3& position) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    Vector3 worldCentre_;
    float worldRadius_ = 0;
};

}  // namespace vessa
