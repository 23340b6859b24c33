#include "engine/physics/RayTests.h"

#include <algorithm>
#include <cmath>

namespace vessa {

namespace {

struct D3 {
    double x = 0, y = 0, z = 0;
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};
D3 operator+(D3 a, D3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 operator-(D3 a, D3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 operator*(D3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross(D3 a, D3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3 ToD(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 ToF(D3 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
D3 Unit(D3 v) {
    double m = std::sqrt(Dot(v, v));
    return m > 0 ? v * (1.0 / m) : D3{};
}

// Entry distance of the ray o + t d (|d| = 1) into a sphere; the origin must be outside.
bool EnterSphere(D3 o, D3 d, D3 c, double r, double& t) {
    D3 m = o - c;
    double b = Dot(m, d);
    if (b > 0) return false;  // moving away from a sphere it is outside of
    // Distance from the centre to the closest approach, computed from the closest point itself
    // rather than |m|^2 - b^2, which cancels badly for distant origins.
    D3 closest = m - d * b;
    double h2 = r * r - Dot(closest, closest);
    if (h2 < 0) return false;
    t = -b - std::sqrt(h2);
    return t >= 0;
}

// Moves the origin along the ray to just before a region of radius `reach` around `centre`, so the
// tests below work on small numbers. Returns the distance skipped.
double Approach(D3& o, D3 d, D3 centre, double reach) {
    double skip = std::max(0.0, Dot(centre - o, d) - reach - 1.0);
    o = o + d * skip;
    return skip;
}

double SqrDistanceToSegment(D3 p, D3 a, D3 b) {
    D3 ab = b - a;
    double len = Dot(ab, ab);
    double s = len > 0 ? std::clamp(Dot(p - a, ab) / len, 0.0, 1.0) : 0.0;
    D3 q = a + ab * s - p;
    return Dot(q, q);
}

}  // namespace

bool RayTests::Sphere(const Vector3& origin, const Vector3& dir, float maxDistance, const Vector3& centre,
                      float radius, Hit& hit) {
    D3 o = ToD(origin), d = ToD(dir), c = ToD(centre);
    double r = radius;
    D3 oc = o - c;
    if (Dot(oc, oc) <= r * r) return false;  // starts inside
    double skip = Approach(o, d, c, r);
    double t;
    if (!EnterSphere(o, d, c, r, t)) return false;
    t += skip;
    if (t > maxDistance) return false;
    D3 p = ToD(origin) + d * t;
    hit.distance = static_cast<float>(t);
    hit.point = ToF(p);
    hit.normal = ToF(Unit(p - c));
    return true;
}

bool RayTests::Capsule(const Vector3& origin, const Vector3& dir, float maxDistance, const Vector3& a0,
                       const Vector3& b0, float radius, Hit& hit) {
    D3 o = ToD(origin), d = ToD(dir), a = ToD(a0), b = ToD(b0);
    double r = radius;
    if (SqrDistanceToSegment(o, a, b) <= r * r) return false;  // starts inside
    D3 ab = b - a;
    double skip = Approach(o, d, (a + b) * 0.5, std::sqrt(Dot(ab, ab)) * 0.5 + r);
    // The capsule is the union of a finite cylinder and two end spheres, and the origin is outside
    // all three, so the first entry into the capsule is the first entry into any of them.
    double best = INFINITY;
    D3 bestNormal;
    double t;
    for (D3 c : {a, b}) {
        if (EnterSphere(o, d, c, r, t) && t < best) {
            best = t;
            bestNormal = Unit(o + d * t - c);
        }
    }
    double abab = Dot(ab, ab);
    if (abab > 0) {
        D3 ao = o - a;
        double abd = Dot(ab, d), abao = Dot(ab, ao);
        double qa = abab - abd * abd;
        double qb = abab * Dot(ao, d) - abao * abd;
        double qc = abab * Dot(ao, ao) - abao * abao - r * r * abab;
        double disc = qb * qb - qa * qc;
        if (qa > 1e-12 * abab && disc >= 0) {
            t = (-qb - std::sqrt(disc)) / qa;
            double s = abao + t * abd;
            if (t >= 0 && s >= 0 && s <= abab && t < best) {
                best = t;
                bestNormal = Unit(o + d * t - (a + ab * (s / abab)));
            }
        }
    }
    if (!(best < INFINITY)) return false;
    best += skip;
    if (best > maxDistance) return false;
    hit.distance = static_cast<float>(best);
    hit.point = ToF(ToD(origin) + d * best);
    hit.normal = ToF(bestNormal);
    return true;
}

bool RayTests::Box(const Vector3& origin, const Vector3& dir, float maxDistance, const Vector3& centre,
                   const Vector3 axes[3], const Vector3 inverseRows[3], Hit& hit) {
    D3 rel = ToD(origin) - ToD(centre), d = ToD(dir);
    D3 lo, ld;
    double* plo = &lo.x;
    double* pld = &ld.x;
    for (int i = 0; i < 3; ++i) {
        D3 row = ToD(inverseRows[i]);
        plo[i] = Dot(row, rel);
        pld[i] = Dot(row, d);
    }
    double tEnter = -INFINITY, tExit = INFINITY;
    int axis = -1;
    double side = 0;
    for (int i = 0; i < 3; ++i) {
        if (pld[i] == 0) {
            if (std::abs(plo[i]) > 1) return false;
            continue;
        }
        double t1 = (-1 - plo[i]) / pld[i], t2 = (1 - plo[i]) / pld[i];
        double s = -1;  // entering through the -1 face when moving towards +
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            side = s;
        }
        tExit = std::min(tExit, t2);
    }
    // No entry ahead (the origin is inside, or the box lies behind or beside the ray).
    if (axis < 0 || tEnter < 0 || tEnter > tExit || tEnter > maxDistance) return false;
    double local[3] = {plo[0] + pld[0] * tEnter, plo[1] + pld[1] * tEnter, plo[2] + pld[2] * tEnter};
    local[axis] = side;
    D3 p = ToD(centre);
    for (int i = 0; i < 3; ++i) p = p + ToD(axes[i]) * local[i];
    hit.distance = static_cast<float>(tEnter);
    hit.point = ToF(p);
    hit.normal = ToF(Unit(ToD(inverseRows[axis]) * side));
    return true;
}

bool RayTests::Triangle(const Vector3& origin, const Vector3& dir, float maxDistance, const Vector3& a0,
                        const Vector3& b0, const Vector3& c0, Hit& hit) {
    D3 a = ToD(a0), e1 = ToD(b0) - a, e2 = ToD(c0) - a, d = ToD(dir);
    D3 p = Cross(d, e2);
    double det = Dot(e1, p);  // = -dot(d, normal): positive when the ray meets the front
    D3 n = Cross(e1, e2);
    if (!(det > 1e-12 * std::sqrt(Dot(n, n)))) return false;
    D3 s = ToD(origin) - a;
    double u = Dot(s, p) / det;
    if (u < 0 || u > 1) return false;
    D3 q = Cross(s, e1);
    double v = Dot(d, q) / det;
    if (v < 0 || u + v > 1) return false;
    double t = Dot(e2, q) / det;
    if (t < 0 || t > maxDistance) return false;
    hit.distance = static_cast<float>(t);
    // From the corners rather than the ray, so a level triangle reports its own height exactly.
    hit.point = ToF(a + e1 * u + e2 * v);
    hit.normal = ToF(Unit(n));
    return true;
}

}  // namespace vessa
