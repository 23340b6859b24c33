// PhysicHelper: the scripts' box cast and free ray cast. Both write into the one-slot class-wide
// buffer m_shareHits, which receives the nearest hit; triggers count as the physics setting says.
// Misses give 0, (0, 0, 0) or false. Main thread only.
#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace Game::Vek {

class PhysicHelper {
public:
    static inline std::vector<vessa::RaycastHit> m_shareHits = std::vector<vessa::RaycastHit>(1);

    // Box of halfExtents around center, turned by orientation, cast along direction for at most
    // maxDistance: the distance travelled to the first collider touched, or 0.
    static float BoxCastHitDistance(const vessa::Vector3& center, const vessa::Vector3& halfExtents,
                                    const vessa::Vector3& direction, const vessa::Quaternion& orientation,
                                    float maxDistance, int layerMask);
    // The same cast: the contact point on the collider, or (0, 0, 0).
    static vessa::Vector3 BoxCastHitPoint(const vessa::Vector3& center, const vessa::Vector3& halfExtents,
                                          const vessa::Vector3& direction,
                                          const vessa::Quaternion& orientation, float maxDistance,
                                          int layerMask);
    // Whether a ray from center along direction meets a collider within maxDis.
    static bool IsRaycatHit(const vessa::Vector3& center, const vessa::Vector3& direction, float maxDis,
                            int layerMask);
};

}  // namespace Game::Vek
