#include "script_api/spatial/PhysicHelper.h"

#include "engine/physics/Physics.h"

namespace Game::Vek {

using vessa::Physics;
using vessa::QueryTriggerInteraction;
using vessa::Vector3;

namespace {
int Cast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
         const vessa::Quaternion& orientation, float maxDistance, int layerMask) {
    return Physics::BoxCastNonAlloc(center, halfExtents, direction, PhysicHelper::m_shareHits, orientation,
                                    maxDistance, layerMask, QueryTriggerInteraction::UseGlobal);
}
}  // namespace

float PhysicHelper::BoxCastHitDistance(const Vector3& center, const Vector3& halfExtents,
                                       const Vector3& direction, const vessa::Quaternion& orientation,
                                       float maxDistance, int layerMask) {
    return Cast(center, halfExtents, direction, orientation, maxDistance, layerMask) > 0
               ? m_shareHits[0].distance
               : 0.0f;
}

Vector3 PhysicHelper::BoxCastHitPoint(const Vector3& center, const Vector3& halfExtents,
                                      const Vector3& direction, const vessa::Quaternion& orientation,
                                      float maxDistance, int layerMask) {
    return Cast(center, halfExtents, direction, orientation, maxDistance, layerMask) > 0
               ? m_shareHits[0].point
               : Vector3::zero();
}

bool PhysicHelper::IsRaycatHit(const Vector3& center, const Vector3& direction, float maxDis, int layerMask) {
    return Physics::RaycastNonAlloc(center, direction, m_shareHits, maxDis, layerMask,
                                    QueryTriggerInteraction::UseGlobal) > 0;
}

}  // namespace Game::Vek
