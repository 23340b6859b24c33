// NavMeshHit: the result of a navigation-mesh query: the point found (or where a line test
// stopped), the mesh or boundary normal there, the distance from the query's source, the area mask
// bit of the triangle it lies on, and whether the query hit (for SamplePosition: found a point; for
// Raycast: was stopped by a boundary). A miss leaves position and distance at infinity.
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace vessa {

struct NavMeshHit {
    Vector3 position{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 normal;
    float distance = Mathf::Infinity;
    int mask = 0;
    bool hit = false;
};

}  // namespace vessa
