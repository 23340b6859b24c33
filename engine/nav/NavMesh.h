// NavMesh: the queries over the navigation meshes of all enabled NavMeshData components. Areas are
// selected by mask (bit n for area n; AllAreas for every area).
//   SamplePosition: the nearest mesh point within maxDistance (straight-line distance) of the
//     source; hit.distance is that distance, hit.normal the triangle's upward normal.
//   Raycast: a straight walk over the mesh, seen from above, from the mesh point nearest the
//     source (within kStartDistance) towards the target. It returns true, with the stopping point
//     and the boundary's inward normal in hit, when the walk meets the edge of the mesh or a
//     triangle outside the mask before reaching the target; false, with hit.position the end
//     point on the mesh, when it gets there. A source with no mesh near it is blocked at once.
// Main thread only.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"

namespace vessa {

class NavMeshData;

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // How far from the mesh the source of a Raycast may lie.
    static constexpr float kStartDistance = 2.0f;

    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        int areaMask);

    // ---- for NavMeshData ----
    static void Add(NavMeshData* data);
    static void Remove(NavMeshData* data);

private:
    static std::vector<NavMeshData*>& Registered();
    static bool NearestOnAny(const Vector3& p, float maxDistance, int areaMask, NavMeshData*& data, int& tri,
                             Vector3& point);
};

}  // namespace vessa
