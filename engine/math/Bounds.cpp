// Bounds' ray test: the slab method, one axis at a time.
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>

namespace vessa {

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    return IntersectRay(ray.origin, ray.direction, distance);
}

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction, float* distance) const {
    Vector3 dir = direction.normalized();
    Vector3 mn = min(), mx = max();
    double tNear = 0.0;  // the ray starts at its origin: nothing behind it counts
    double tFar = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        double o = origin[axis], d = dir[axis], lo = mn[axis], hi = mx[axis];
        if (std::isnan(o) || std::isnan(d)) return false;
        if (d == 0.0) {
            // Parallel to this slab: inside it for every t, or never.
            if (o < lo || o > hi) return false;
            continue;
        }
        double t1 = (lo - o) / d, t2 = (hi - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (distance) *distance = static_cast<float>(tNear);
    return true;
}

}  // namespace vessa
