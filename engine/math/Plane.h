// Plane: the points p with Dot(normal, p) + distance == 0. The normal is unit length (the constructors
// normalise it), so GetDistanceToPoint is a true signed distance, positive on the normal's side.
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace vessa {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    // Through three points; seen with the points clockwise, the normal points at the viewer (the
    // engine's left-handed winding).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c)
        : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

    constexpr float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    // True on the side the normal points to.
    constexpr bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(const Vector3& p) const {
        return p - normal * GetDistanceToPoint(p);
    }

    // Distance along the ray to the plane in *enter (may be null). True when the plane lies ahead of the
    // ray's origin; a ray parallel to the plane gives false with *enter = 0, and a plane behind the
    // origin gives false with the negative distance.
    bool Raycast(const Ray& ray, float* enter) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(vdot, 0.0f)) {
            if (enter) *enter = 0.0f;
            return false;
        }
        float t = ndot / vdot;
        if (enter) *enter = t;
        return t > 0.0f;
    }
};

}  // namespace vessa
