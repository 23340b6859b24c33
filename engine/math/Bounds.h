// Bounds: an axis-aligned box given by its centre and extents (half its size). Contains and Intersects
// include the faces. Extents are expected non-negative; Encapsulate grows the box as needed.
#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace vessa {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Note: the second argument is the full size, as in the engine.
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(const Vector3& s) { extents = s * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    constexpr void Encapsulate(const Vector3& p) {
        SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    constexpr void Encapsulate(const Bounds& b) {
        Encapsulate(b.center - b.extents);
        Encapsulate(b.center + b.extents);
    }
    // Grows the size by amount on every axis (the extents by half of it).
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    constexpr bool Contains(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    constexpr bool Intersects(const Bounds& b) const {
        Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
        return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z &&
               mx.z >= bmn.z;
    }
    // The point of the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return {p.x < mn.x ? mn.x : (p.x > mx.x ? mx.x : p.x), p.y < mn.y ? mn.y : (p.y > mx.y ? mx.y : p.y),
                p.z < mn.z ? mn.z : (p.z > mx.z ? mx.z : p.z)};
    }
    // Squared distance from p to the box; 0 inside.
    constexpr float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    // True when the ray meets the box. *distance (may be null) is how far along the ray it enters,
    // 0 when the origin is already inside. The direction is normalised first, so distances are in
    // world units; a zero direction hits only when the origin is inside.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
    bool IntersectRay(const Vector3& origin, const Vector3& direction, float* distance = nullptr) const;
};

// Approximate, through Vector3's equality.
constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

}  // namespace vessa
