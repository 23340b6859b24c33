#include "engine/nav/NavMeshGraph.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace vessa {

namespace {

float Cross2(float ax, float az, float bx, float bz) {
    return ax * bz - az * bx;
}

// Ericson's closest point on triangle abc to p.
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

void NavMeshGraph::Clear() {
    vertices_.clear();
    triangles_.clear();
    tree_.Clear();
}

void NavMeshGraph::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                         const std::vector<int>& areas) {
    Clear();
    // Weld corners by exact position.
    std::map<std::tuple<float, float, float>, int> welded;
    std::vector<int> remap(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& v = vertices[i];
        auto [it, added] = welded.try_emplace({v.x, v.y, v.z}, static_cast<int>(vertices_.size()));
        if (added) vertices_.push_back(v);
        remap[i] = it->second;
    }
    std::vector<Bounds> boxes;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Triangle tri;
        for (int k = 0; k < 3; ++k) {
            tri.v[k] = remap[triangles[t + k]];
            tri.neighbour[k] = -1;
        }
        const Vector3 &a = vertices_[tri.v[0]], &b = vertices_[tri.v[1]], &c = vertices_[tri.v[2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        float len = n.magnitude();
        if (!(len > 0) || !std::isfinite(len)) continue;  // degenerate: no surface to stand on
        tri.normal = n / len * (n.y < 0 ? -1.0f : 1.0f);
        float s = Cross2(b.x - a.x, b.z - a.z, c.x - a.x, c.z - a.z);
        tri.side = s > 0 ? 1.0f : (s < 0 ? -1.0f : 0.0f);
        tri.area = areas.empty() ? 0 : areas[t / 3];
        triangles_.push_back(tri);
        Bounds box(a, Vector3::zero());
        box.Encapsulate(b);
        box.Encapsulate(c);
        boxes.push_back(box);
    }
    // Neighbours across shared edges; an edge shared by more than two triangles links the first two.
    std::map<std::pair<int, int>, std::pair<int, int>> edges;  // edge -> (triangle, edge slot)
    for (int t = 0; t < static_cast<int>(triangles_.size()); ++t) {
        for (int k = 0; k < 3; ++k) {
            int a = triangles_[t].v[k], b = triangles_[t].v[(k + 1) % 3];
            if (a == b) continue;
            auto key = std::minmax(a, b);
            auto [it, added] = edges.try_emplace({key.first, key.second}, t, k);
            if (added) continue;
            auto [other, slot] = it->second;
            if (other >= 0 && triangles_[other].neighbour[slot] < 0) {
                triangles_[other].neighbour[slot] = t;
                triangles_[t].neighbour[k] = other;
                it->second = {-1, -1};
            }
        }
    }
    tree_.Build(boxes);
}

bool NavMeshGraph::Nearest(const Vector3& p, int areaMask, bool haveBest, float& bestSqr, int& tri,
                           Vector3& point) const {
    bool found = false;
    tree_.Nearest(p, bestSqr, [&](int i, float& best) {
        const Triangle& t = triangles_[i];
        if (!InMask(t.area, areaMask)) return;
        Vector3 q = ClosestOnTriangle(p, vertices_[t.v[0]], vertices_[t.v[1]], vertices_[t.v[2]]);
        float d = (q - p).sqrMagnitude();
        // A point exactly at the limit counts; equal distances keep the lower triangle number,
        // whatever order the tree visits them in.
        bool better = found ? (d < best || (d == best && i < tri)) : (haveBest ? d < best : d <= best);
        if (better) {
            best = d;
            tri = i;
            point = q;
            found = true;
        }
    });
    return found;
}

float NavMeshGraph::HeightAt(int tri, float x, float z) const {
    const Triangle& t = triangles_[tri];
    const Vector3 &a = vertices_[t.v[0]], &b = vertices_[t.v[1]], &c = vertices_[t.v[2]];
    if (std::abs(t.normal.y) < 1e-6f) return (a.y + b.y + c.y) / 3.0f;
    // Plane through a with the triangle's normal, solved for y.
    return a.y - (t.normal.x * (x - a.x) + t.normal.z * (z - a.z)) / t.normal.y;
}

bool NavMeshGraph::Walk(int tri, const Vector3& start, const Vector3& target, int areaMask,
                        NavMeshHit& hit) const {
    float dx = target.x - start.x, dz = target.z - start.z;
    float t = 0;
    int cur = tri;
    auto finish = [&](float at, bool blocked, const Vector3& normal) {
        float x = start.x + dx * at, z = start.z + dz * at;
        if (!blocked) x = target.x, z = target.z;
        hit.position = Vector3(x, HeightAt(cur, x, z), z);
        hit.normal = normal;
        hit.distance = (hit.position - start).magnitude();
        hit.mask = 1 << triangles_[cur].area;
        hit.hit = blocked;
        return blocked;
    };
    // Each step crosses into a new triangle or ends; the bound only guards against rounding loops.
    const size_t limit = triangles_.size() * 2 + 8;
    for (size_t step = 0; step < limit; ++step) {
        const Triangle& ct = triangles_[cur];
        if (ct.side == 0) return finish(t, true, Vector3::zero());  // a wall cannot be walked across
        float tExit = INFINITY;
        int exitEdge = -1;
        float nx = 0, nz = 0;
        for (int k = 0; k < 3; ++k) {
            const Vector3& a = vertices_[ct.v[k]];
            const Vector3& b = vertices_[ct.v[(k + 1) % 3]];
            // Outward normal of the edge, seen from above.
            float ex = b.x - a.x, ez = b.z - a.z;
            float ox = ct.side * ez, oz = -ct.side * ex;
            float denom = ox * dx + oz * dz;
            if (denom <= 0) continue;  // the line does not leave through this edge
            float te = (ox * (a.x - start.x) + oz * (a.z - start.z)) / denom;
            if (te < tExit) {
                tExit = te;
                exitEdge = k;
                nx = ox;
                nz = oz;
            }
        }
        if (exitEdge < 0 || tExit >= 1.0f) return finish(1, false, Vector3::zero());
        t = std::max(t, tExit);
        int next = ct.neighbour[exitEdge];
        if (next < 0 || !InMask(triangles_[next].area, areaMask) || triangles_[next].side == 0) {
            // Stopped at the boundary: its normal points back into the walkable side.
            return finish(t, true, Vector3(-nx, 0, -nz).normalized());
        }
        cur = next;
    }
    return finish(t, true, Vector3::zero());
}

}  // namespace vessa
