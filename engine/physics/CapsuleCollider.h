// CapsuleCollider: a capsule around `center` (local space) whose axis runs along the local X, Y or
// Z axis (`direction` 0, 1 or 2), `height` long in total including the two rounded ends, with
// `radius`. As in the engine, the world radius takes the larger scale of the two cross axes and the
// height the scale of the axis; a height below twice the radius makes a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace vessa {

class CapsuleCollider : public Collider {
    VESSA_OBJECT(CapsuleCollider, Collider)
public:
    CapsuleCollider() = default;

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
    float height() const { return height_; }
    void set_height(float h) {
        height_ = h;
        ShapeChanged();
    }
    int direction() const { return direction_; }
    // Values outside 0..2 are clamped into range.
    void set_direction(int d) {
        direction_ = d < 0 ? 0 : (d > 2 ? 2 : d);
        ShapeChanged();
    }

protected:
    CapsuleCollider(const CapsuleCollider& o)
        : Collider(o), center_(o.center_), radius_(o.radius_), height_(o.height_), direction_(o.direction_) {}
    bool BuildWorldShape(const Matrix4x4& localToWorld, Bounds& bounds) override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    bool SweepShape(const ConvexShape& box, const Bounds& boxBounds, const Vector3& dir, float maxDistance,
                    RaycastHit& hit) const override;
    Vector3 ClosestPointShape(const Vector3& position) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    Vector3 worldA_, worldB_;  // ends of the axis segment
    float worldRadius_ = 0;
};

}  // namespace vessa
