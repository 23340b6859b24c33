// RaycastHit: what a physics ray or box cast reports for one collider it meets: the world point of
// contact, the surface normal there (unit length, pointing back towards the caster), the distance
// travelled along the cast, the collider (a weak handle: it reads as none once the collider is
// gone) and, for mesh colliders, the index of the triangle hit (-1 otherwise).
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace vessa {

class Collider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    int triangleIndex = -1;
    Ref<Collider> collider;
};

}  // namespace vessa
