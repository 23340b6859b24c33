// RayTests: the exact ray tests of the collider shapes, in world space and double precision (probe
// rays start 99999 units up, where float products of nearby coordinates lose their low digits).
// Every test takes a unit direction and a length and reports the entry distance, point and
// outward normal. A ray that starts inside a solid shape reports nothing, as the engine's do.
#pragma once

#include "engine/math/Vector3.h"

namespace vessa {

class RayTests {
public:
    struct Hit {
        float distance = 0.0f;
        Vector3 point;
        Vector3 normal;
    };

    static bool Sphere(const Vector3& origin, const Vector3& dir, float maxDistance, const Vector3& centre,
                       float radius, Hit& hit);
    // The capsule of radius `radius` around the segment a-b.
    static bool Capsule(const Vector3& origin, const Vector3& dir, float maxDistance, const Vector3& a,
                        const Vector3& b, float radius, Hit& hit);
    // The parallelepiped centre +/- axes (half-edge vectors as the columns of a 3x3 matrix, with
    // its inverse). The face coordinate of the point is snapped onto the face, so an axis-aligned
    // floor reports its height exactly.
    static bool Box(const Vector3& origin, const Vector3& dir, float maxDistance, const Vector3& centre,
                    const Vector3 axes[3], const Vector3 inverseRows[3], Hit& hit);
    // Triangle a, b, c seen from its front (the side its clockwise winding faces).
    static bool Triangle(const Vector3& origin, const Vector3& dir, float maxDistance, const Vector3& a,
                         const Vector3& b, const Vector3& c, Hit& hit);
};

}  // namespace vessa
