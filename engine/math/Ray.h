// Ray: a half-line from origin along direction. The constructor normalises the direction, so
// GetPoint(d) lies d units from the origin; a zero direction stays zero.
#pragma once

#include "engine/math/Vector3.h"

namespace vessa {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vessa
