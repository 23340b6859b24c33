#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace vessa {

Collider::~Collider() {
    // A collider torn down with its world without OnDisable must not stay registered.
    if (worldSlot >= 0) PhysicsWorld::Instance().Remove(this);
}

void Collider::OnEnable() {
    shapeDirty_ = true;
    PhysicsWorld::Instance().Add(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Instance().Remove(this);
}

bool Collider::SyncShape() {
    const Transform* t = transform();
    if (!shapeDirty_ && pose_.Matches(t)) return false;
    Bounds b;
    valid_ = t && BuildWorldShape(t->localToWorldMatrix(), b);
    worldBounds_ = valid_ ? b : Bounds(t ? t->position() : Vector3::zero(), Vector3::zero());
    pose_.Capture(t);
    shapeDirty_ = false;
    ++shapeVersion_;
    return true;
}

Bounds Collider::bounds() {
    SyncShape();
    return worldBounds_;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) {
    SyncShape();
    // Distances are in world units only along a unit direction.
    if (!RaycastSynced(Ray(ray.origin, ray.direction), maxDistance, hitInfo)) return false;
    hitInfo.collider = this;
    return true;
}

Vector3 Collider::ClosestPoint(const Vector3& position) {
    SyncShape();
    if (!valid_) return worldBounds_.center;
    return ClosestPointShape(position);
}

Vector3 Collider::ClosestPointShape(const Vector3& position) const {
    return worldBounds_.ClosestPoint(position);
}

bool Collider::RaycastSynced(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // A zero or broken direction, or a negative or NaN length, reaches nothing.
    if (!valid_ || !(maxDistance >= 0) || !(ray.direction.sqrMagnitude() > 0.5f)) return false;
    return RaycastShape(ray, maxDistance, hit);
}

bool Collider::SweepSynced(const ConvexShape& box, const Bounds& boxBounds, const Vector3& dir,
                           float maxDistance, RaycastHit& hit) const {
    if (!valid_ || !(maxDistance >= 0) || !(dir.sqrMagnitude() > 0.5f)) return false;
    return SweepShape(box, boxBounds, dir, maxDistance, hit);
}

}  // namespace vessa
