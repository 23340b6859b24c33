// BoxCollider: a box of `size` around `center`, both in the object's local space. The box follows
// the full transform, so a non-uniformly scaled or sheared parent makes it the matching
// parallelepiped. A zero size on one axis leaves a flat, still hittable rectangle.
#pragma once

#include "engine/physics/Collider.h"

namespace vessa {

class BoxCollider : public Collider {
    VESSA_OBJECT(BoxCollider, Collider)
public:
    BoxCollider() = default;

    const Vector3& center() const { return center_; }
    void set_center(const Vector3& c) {
        center_ = c;
        ShapeChanged();
    }
    const Vector3& size() const { return size_; }
    void set_size(const Vector3& s) {
        size_ = s;
        ShapeChanged();
    }

protected:
    BoxCollider(const BoxCollider& o) : Collider(o), center_(o.center_), size_(o.size_) {}
    bool BuildWorldShape(const Matrix4x4& localToWorld, Bounds& bounds) override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    bool SweepShape(const ConvexShape& box, const Bounds& boxBounds, const Vector3& dir, float maxDistance,
                    RaycastHit& hit) const override;
    Vector3 ClosestPointShape(const Vector3& position) const override;

private:
    Vector3 center_ = Vector3::zero();
    Vector3 size_ = Vector3::one();
    // World shape: centre and half-edge vectors, and the rows of their inverse.
    Vector3 worldCentre_;
    Vector3 axes_[3];
    Vector3 inverseRows_[3];
    int flatAxis_ = -1;
};

}  // namespace vessa
