// ConvexShape: a convex volume as the box cast sees it: the convex hull of up to eight points,
// grown by a radius. A box is its eight corners, a sphere one point with its radius, a capsule the
// two ends of its axis with its radius, a mesh triangle its three corners. The support point (the
// hull point farthest along a direction) is all the sweep needs of a shape.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vessa {

struct ConvexShape {
    Vector3 points[8];
    int count = 0;
    float radius = 0.0f;

    static ConvexShape Point(const Vector3& p, float radius) {
        ConvexShape s;
        s.points[0] = p;
        s.count = 1;
        s.radius = radius;
        return s;
    }
    static ConvexShape Segment(const Vector3& a, const Vector3& b, float radius) {
        ConvexShape s;
        s.points[0] = a;
        s.points[1] = b;
        s.count = 2;
        s.radius = radius;
        return s;
    }
    static ConvexShape Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
        ConvexShape s;
        s.points[0] = a;
        s.points[1] = b;
        s.points[2] = c;
        s.count = 3;
        return s;
    }
    // A parallelepiped: centre plus or minus each of three half-edge vectors.
    static ConvexShape Box(const Vector3& centre, const Vector3& ax, const Vector3& ay, const Vector3& az) {
        ConvexShape s;
        s.count = 8;
        for (int i = 0; i < 8; ++i)
            s.points[i] = centre + ax * ((i & 1) ? 1.0f : -1.0f) + ay * ((i & 2) ? 1.0f : -1.0f) +
                          az * ((i & 4) ? 1.0f : -1.0f);
        return s;
    }
    static ConvexShape OrientedBox(const Vector3& centre, const Vector3& halfExtents, const Quaternion& q) {
        return Box(centre, q * Vector3(halfExtents.x, 0, 0), q * Vector3(0, halfExtents.y, 0),
                   q * Vector3(0, 0, halfExtents.z));
    }
};

}  // namespace vessa
