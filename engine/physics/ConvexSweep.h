// ConvexSweep: the narrow phase of the box cast. It moves one convex shape in a straight line and
// finds where it first touches another, by conservative advancement: the distance between the
// shapes (from GJK, in double precision) divided by the closing speed is a step that can never
// pass through the target, so repeated steps close in on the first contact. As the engine's casts
// do, a shape that already touches the target at the start of the sweep does not report it.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/ConvexShape.h"

namespace vessa {

class ConvexSweep {
public:
    struct Distance {
        float distance = 0.0f;  // between the surfaces; <= 0 when they overlap
        Vector3 pointOnA, pointOnB;
        Vector3 normal;  // unit, from B towards A (undefined when the cores overlap)
        bool coresApart = false;
    };
    struct Hit {
        float distance = 0.0f;  // travel of the moving shape
        Vector3 point;          // on the target's surface
        Vector3 normal;         // target surface normal, towards the moving shape
    };

    // Distance between `a` moved by `offsetA` and `b`.
    static Distance Measure(const ConvexShape& a, const Vector3& offsetA, const ConvexShape& b);
    // Sweeps `moving` along the unit vector `dir` for at most maxDistance against `target`.
    static bool Sweep(const ConvexShape& moving, const Vector3& dir, float maxDistance,
                      const ConvexShape& target, Hit& hit);
};

}  // namespace vessa
