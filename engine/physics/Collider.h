// Collider: the base of the physics shapes. A collider lives on a game object, takes that object's
// layer and transform, and can be a trigger (a volume that queries report only when they are told
// to include triggers). While it is enabled on an active object it is registered with the physics
// world; OnDisable (which also runs before OnDestroy) takes it out again.
//
// Each collider keeps its shape in world space, rebuilt lazily: before a query the world checks the
// transform chain against the pose it was built from (PoseSnapshot) and asks the subclass to rebuild
// only when something moved or a shape setter ran. Subclasses implement the world-space shape, the
// exact ray test and the box-cast test against it.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/physics/ConvexShape.h"
#include "engine/physics/PoseSnapshot.h"
#include "engine/physics/RaycastHit.h"

namespace vessa {

class Collider : public Behaviour {
    VESSA_OBJECT(Collider, Behaviour)
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool on) { isTrigger_ = on; }

    // The world-space box that encloses the collider at its transform's current pose.
    Bounds bounds();
    // Ray against this collider alone (layers and trigger settings do not apply). The origin inside
    // the shape does not count as a hit.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance);
    // The point of the collider nearest to `position` (world space); a position inside the shape is
    // its own answer. A degenerate shape answers the object's position; a mesh collider answers the
    // nearest point of its world bounds.
    Vector3 ClosestPoint(const Vector3& position);

    // ---- for the physics world ----
    // Brings the world-space shape up to date; true when it (and so possibly its bounds) changed.
    bool SyncShape();
    const Bounds& worldBounds() const { return worldBounds_; }
    // Counts shape rebuilds, whoever triggered them (a query, bounds(), Raycast), so the world can
    // tell which colliders changed since it last looked.
    uint32_t shapeVersion() const { return shapeVersion_; }
    // Exact tests against the synced shape; they fill every field of `hit` but the collider.
    bool RaycastSynced(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    bool SweepSynced(const ConvexShape& box, const Bounds& boxBounds, const Vector3& dir, float maxDistance,
                     RaycastHit& hit) const;
    int worldSlot = -1;  // position in the physics world's list while registered

protected:
    Collider() = default;
    Collider(const Collider& o) : Behaviour(o), isTrigger_(o.isTrigger_) {}

    void OnEnable() override;
    void OnDisable() override;

    // Setters of shape values call this so the next query rebuilds the world shape.
    void ShapeChanged() { shapeDirty_ = true; }

    // Builds the world-space shape for the object's matrix and gives its bounds; false when the
    // shape is degenerate (zero scale, no triangles) and can be hit by nothing.
    virtual bool BuildWorldShape(const Matrix4x4& localToWorld, Bounds& bounds) = 0;
    virtual bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
    virtual bool SweepShape(const ConvexShape& box, const Bounds& boxBounds, const Vector3& dir,
                            float maxDistance, RaycastHit& hit) const = 0;
    // Nearest point of the synced shape; the default is the nearest point of the world bounds.
    virtual Vector3 ClosestPointShape(const Vector3& position) const;

private:
    bool isTrigger_ = false;
    bool shapeDirty_ = true;
    bool valid_ = false;
    uint32_t shapeVersion_ = 0;
    Bounds worldBounds_;
    PoseSnapshot pose_;
};

}  // namespace vessa
