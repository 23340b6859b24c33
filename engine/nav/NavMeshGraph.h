// NavMeshGraph: one navigation mesh in world space, ready for queries: welded vertices (corners at
// the same position are one vertex, so triangles that share an edge by position are neighbours),
// triangles with their area and their three neighbours, and a bounds tree over the triangles.
// Nearest finds the closest mesh point to a position; Walk follows a straight line over the mesh,
// seen from above (x and z), from triangle to neighbouring triangle, and stops where the line
// leaves the mesh or enters a triangle of an area outside the mask. Triangles with no extent seen
// from above (walls) can be sampled but never walked across.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/physics/BoundsTree.h"

namespace vessa {

class NavMeshGraph {
public:
    struct Triangle {
        int v[3];
        int neighbour[3];  // across the edge v[i] -> v[(i + 1) % 3]; -1 for a boundary edge
        int area;
        Vector3 normal;  // unit, pointing up (y >= 0)
        float side;      // +1 or -1: winding seen from above; 0 when flat seen from above
    };

    // Builds from world-space data that has already been checked (indices in range, areas 0..31).
    void Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
               const std::vector<int>& areas);
    void Clear();
    bool empty() const { return triangles_.empty(); }
    const std::vector<Triangle>& triangles() const { return triangles_; }

    // The mesh point nearest to p among triangles of areas in areaMask, if within sqrt(bestSqr);
    // shrinks bestSqr and fills tri and point when it finds one nearer. With haveBest (another mesh
    // already found a point at sqrt(bestSqr)) a point must be strictly nearer to count.
    bool Nearest(const Vector3& p, int areaMask, bool haveBest, float& bestSqr, int& tri,
                 Vector3& point) const;
    // Walks from `start` (a point on triangle `tri`) towards target's x and z. Returns true when a
    // boundary stops the walk; `hit` gets the stopping point (or the end point on the mesh).
    bool Walk(int tri, const Vector3& start, const Vector3& target, int areaMask, NavMeshHit& hit) const;

    static bool InMask(int area, int areaMask) {
        return area >= 0 && area < 32 && ((unsigned(areaMask) >> area) & 1u);
    }

private:
    // Height of triangle `tri`'s plane at (x, z); the triangle's centre height when it is a wall.
    float HeightAt(int tri, float x, float z) const;

    std::vector<Vector3> vertices_;
    std::vector<Triangle> triangles_;
    BoundsTree tree_;
};

}  // namespace vessa
