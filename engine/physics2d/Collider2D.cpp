#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"

namespace vessa {

bool Collider2D::OverlapPoint(const Vector2& worldPoint) const {
    if (!isActiveAndEnabled()) return false;
    const Transform* t = transform();
    if (!t) return false;
    // The point is taken onto the object's own plane (its z), so the depth of the caller's point
    // never matters.
    Vector3 local = t->InverseTransformPoint(Vector3(worldPoint.x, worldPoint.y, t->position().z));
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;  // a zero scale
    return ContainsLocal(Vector2(local.x - offset_.x, local.y - offset_.y));
}

bool BoxCollider2D::ContainsLocal(const Vector2& local) const {
    return std::fabs(local.x) <= std::fabs(size_.x) * 0.5f && std::fabs(local.y) <= std::fabs(size_.y) * 0.5f;
}

bool CircleCollider2D::ContainsLocal(const Vector2& local) const {
    // In local units: a non-uniform scale makes the circle an ellipse in the world.
    return local.x * local.x + local.y * local.y <= radius_ * radius_;
}

void RegisterPhysics2DTypes() {
    TypeRegistry::Register<BoxCollider2D>();
    TypeRegistry::Register<CircleCollider2D>();
    FieldRegistry::RegisterSetter<Collider2D>("m_Offset", &Collider2D::set_offset);
    FieldRegistry::RegisterSetter<BoxCollider2D>("m_Size", &BoxCollider2D::set_size);
    FieldRegistry::RegisterSetter<CircleCollider2D>("m_Radius", &CircleCollider2D::set_radius);
}

}  // namespace vessa
