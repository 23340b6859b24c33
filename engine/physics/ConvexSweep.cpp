// GJK distance over the Minkowski difference of two point hulls (radii are taken off afterwards,
// which keeps spheres and capsules exact), with Ericson's closest-point routines for the simplex.
// Everything runs in double: casts may start far from the origin (ground probes start at y =
// 99999), where float differences of nearby points lose most of their digits.
#include "engine/physics/ConvexSweep.h"

#include <algorithm>
#include <cmath>

namespace vessa {

namespace {

struct D3 {
    double x = 0, y = 0, z = 0;
};
D3 operator+(D3 a, D3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 operator-(D3 a, D3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 operator-(D3 a) {
    return {-a.x, -a.y, -a.z};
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

D3 Support(const ConvexShape& s, D3 offset, D3 dir) {
    int best = 0;
    double bestDot = -INFINITY;
    for (int i = 0; i < s.count; ++i) {
        double d = Dot(ToD(s.points[i]), dir);
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    return ToD(s.points[best]) + offset;
}

struct Vert {
    D3 w, a, b;  // w = a - b
};

struct Simplex {
    Vert v[4];
    double l[4];  // barycentric weights of the closest point
    int n = 0;

    void Keep(std::initializer_list<std::pair<int, double>> kept) {
        Vert nv[4];
        double nl[4];
        int k = 0;
        for (auto [i, w] : kept) {
            nv[k] = v[i];
            nl[k++] = w;
        }
        for (int i = 0; i < k; ++i) {
            v[i] = nv[i];
            l[i] = nl[i];
        }
        n = k;
    }
    D3 Point() const {
        D3 p;
        for (int i = 0; i < n; ++i) p = p + v[i].w * l[i];
        return p;
    }
};

void ClosestOnSegment(Simplex& s, int ia, int ib) {
    D3 a = s.v[ia].w, b = s.v[ib].w, ab = b - a;
    double len = Dot(ab, ab);
    double t = len > 0 ? Dot(-a, ab) / len : 0.0;
    if (t <= 0) {
        s.Keep({{ia, 1.0}});
    } else if (t >= 1) {
        s.Keep({{ib, 1.0}});
    } else {
        s.Keep({{ia, 1 - t}, {ib, t}});
    }
}

double SqrPointOf(const Simplex& s) {
    D3 p = s.Point();
    return Dot(p, p);
}

// Closest point of triangle (ia, ib, ic) to the origin; reduces the simplex to the feature that holds it.
void ClosestOnTriangle(Simplex& s, int ia, int ib, int ic) {
    D3 a = s.v[ia].w, b = s.v[ib].w, c = s.v[ic].w;
    D3 ab = b - a, ac = c - a, ap = -a;
    double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return s.Keep({{ia, 1.0}});
    D3 bp = -b;
    double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return s.Keep({{ib, 1.0}});
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        double t = d1 / (d1 - d3);
        return s.Keep({{ia, 1 - t}, {ib, t}});
    }
    D3 cp = -c;
    double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return s.Keep({{ic, 1.0}});
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        double t = d2 / (d2 - d6);
        return s.Keep({{ia, 1 - t}, {ic, t}});
    }
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        double t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return s.Keep({{ib, 1 - t}, {ic, t}});
    }
    double sum = va + vb + vc;
    if (!(sum > 0)) {
        // Collinear corners: the nearest of the three edges.
        Simplex best = s, trial = s;
        ClosestOnSegment(best, ia, ib);
        double bestSq = SqrPointOf(best);
        for (auto [p, q] : {std::pair{ia, ic}, std::pair{ib, ic}}) {
            trial = s;
            ClosestOnSegment(trial, p, q);
            if (double d = SqrPointOf(trial); d < bestSq) {
                bestSq = d;
                best = trial;
            }
        }
        s = best;
        return;
    }
    double v = vb / sum, w = vc / sum;
    s.Keep({{ia, 1 - v - w}, {ib, v}, {ic, w}});
}

// Returns false when the origin lies inside the tetrahedron (the hulls overlap).
bool ClosestOnTetrahedron(Simplex& s) {
    static const int faces[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
    bool outsideAny = false;
    double bestSq = INFINITY;
    Simplex best = s;
    for (auto& f : faces) {
        D3 a = s.v[f[0]].w, b = s.v[f[1]].w, c = s.v[f[2]].w, d = s.v[f[3]].w;
        D3 n = Cross(b - a, c - a);
        double sideO = Dot(-a, n), sideD = Dot(d - a, n);
        bool flat = std::abs(sideD) <= 1e-12 * (Dot(n, n) + 1e-300);
        if (!flat && sideO * sideD >= 0) continue;  // origin on the inner side of this face
        outsideAny = true;
        Simplex trial = s;
        ClosestOnTriangle(trial, f[0], f[1], f[2]);
        if (double dsq = SqrPointOf(trial); dsq < bestSq) {
            bestSq = dsq;
            best = trial;
        }
    }
    if (!outsideAny) return false;
    s = best;
    return true;
}

}  // namespace

ConvexSweep::Distance ConvexSweep::Measure(const ConvexShape& a, const Vector3& offsetA,
                                           const ConvexShape& b) {
    Distance out;
    if (a.count <= 0 || b.count <= 0) return out;
    D3 off = ToD(offsetA);
    Simplex s;
    D3 a0 = ToD(a.points[0]) + off, b0 = ToD(b.points[0]);
    s.v[0] = {a0 - b0, a0, b0};
    s.l[0] = 1;
    s.n = 1;
    D3 v = s.v[0].w;
    double prevSq = INFINITY;
    bool overlap = false;
    for (int iter = 0; iter < 64; ++iter) {
        double vv = Dot(v, v);
        if (vv <= 1e-24) {
            overlap = true;
            break;
        }
        D3 pa = Support(a, off, -v), pb = Support(b, {}, v);
        D3 w = pa - pb;
        // No support point gets meaningfully closer than v: v is the distance.
        if (vv - Dot(v, w) <= 1e-12 * vv) break;
        s.v[s.n] = {w, pa, pb};
        s.l[s.n] = 0;
        ++s.n;
        switch (s.n) {
            case 2:
                ClosestOnSegment(s, 0, 1);
                break;
            case 3:
                ClosestOnTriangle(s, 0, 1, 2);
                break;
            case 4:
                if (!ClosestOnTetrahedron(s)) overlap = true;
                break;
        }
        if (overlap) break;
        v = s.Point();
        double nv = Dot(v, v);
        if (nv >= prevSq) break;  // no progress: rounding has taken over
        prevSq = nv;
    }
    D3 ca, cb;
    for (int i = 0; i < s.n; ++i) {
        ca = ca + s.v[i].a * s.l[i];
        cb = cb + s.v[i].b * s.l[i];
    }
    double core = overlap ? 0.0 : std::sqrt(Dot(v, v));
    out.coresApart = core > 0;
    D3 n = out.coresApart ? v * (1.0 / core) : D3{};
    out.distance = static_cast<float>(core - a.radius - b.radius);
    out.normal = ToF(n);
    out.pointOnA = ToF(ca - n * a.radius);
    out.pointOnB = ToF(cb + n * b.radius);
    return out;
}

bool ConvexSweep::Sweep(const ConvexShape& moving, const Vector3& dir, float maxDistance,
                        const ConvexShape& target, Hit& hit) {
    if (!(maxDistance >= 0)) return false;
    // Contact tolerance, a little looser far from the origin where coordinates carry fewer digits.
    double scale = 1.0;
    for (int i = 0; i < moving.count; ++i)
        scale = std::max({scale, std::abs(double(moving.points[i].x)), std::abs(double(moving.points[i].y)),
                          std::abs(double(moving.points[i].z))});
    const double tol = 1e-4 + 1e-6 * scale;
    double t = 0;
    Vector3 lastPoint, lastNormal;
    for (int iter = 0; iter < 48; ++iter) {
        Distance d = Measure(moving, dir * static_cast<float>(t), target);
        if (d.distance <= tol) {
            if (iter == 0) return false;  // touching at the start
            // Rounding may have carried the step into contact: the previous measurement still
            // describes the approach.
            hit.point = d.coresApart ? d.pointOnB : lastPoint;
            hit.normal = d.coresApart ? d.normal : lastNormal;
            // The step stopped just short of contact on purpose; close the last gap along the
            // normal, so a face meeting a face reports the exact distance.
            double closing =
                -(double(dir.x) * hit.normal.x + double(dir.y) * hit.normal.y + double(dir.z) * hit.normal.z);
            if (d.coresApart && d.distance > 0 && closing > 1e-9) t += d.distance / closing;
            hit.distance = static_cast<float>(std::min(t, double(maxDistance)));
            return true;
        }
        lastPoint = d.pointOnB;
        lastNormal = d.normal;
        double closing =
            -(double(dir.x) * d.normal.x + double(dir.y) * d.normal.y + double(dir.z) * d.normal.z);
        if (closing <= 1e-9) return false;  // moving apart or sliding past
        // Aim just short of contact so the last measurement still has a defined normal.
        t += (d.distance - 0.5 * tol) / closing;
        if (t > maxDistance) return false;
    }
    return false;
}

}  // namespace vessa
