#include "engine/nav/NavMesh.h"

#include <cmath>

#include "engine/nav/NavMeshData.h"

namespace vessa {

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

std::vector<NavMeshData*>& NavMesh::Registered() {
    static std::vector<NavMeshData*> list;
    return list;
}

void NavMesh::Add(NavMeshData* data) {
    if (!data || data->registrySlot >= 0) return;
    auto& list = Registered();
    data->registrySlot = static_cast<int>(list.size());
    list.push_back(data);
}

void NavMesh::Remove(NavMeshData* data) {
    if (!data || data->registrySlot < 0) return;
    auto& list = Registered();
    // Keep the order of the others: ties between meshes go to the one enabled first.
    list.erase(list.begin() + data->registrySlot);
    for (size_t i = data->registrySlot; i < list.size(); ++i) list[i]->registrySlot = static_cast<int>(i);
    data->registrySlot = -1;
}

bool NavMesh::NearestOnAny(const Vector3& p, float maxDistance, int areaMask, NavMeshData*& data, int& tri,
                           Vector3& point) {
    if (!Finite(p) || !(maxDistance >= 0)) return false;
    float bestSqr = maxDistance * maxDistance;
    bool found = false;
    for (NavMeshData* d : Registered()) {
        if (d->graph().Nearest(p, areaMask, found, bestSqr, tri, point)) {
            data = d;
            found = true;
        }
    }
    return found;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    hit = NavMeshHit{};
    NavMeshData* data = nullptr;
    int tri = -1;
    Vector3 point;
    if (!NearestOnAny(sourcePosition, maxDistance, areaMask, data, tri, point)) return false;
    const auto& t = data->graph().triangles()[tri];
    hit.position = point;
    hit.normal = t.normal;
    hit.distance = (point - sourcePosition).magnitude();
    hit.mask = 1 << t.area;
    hit.hit = true;
    return true;
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int areaMask) {
    hit = NavMeshHit{};
    NavMeshData* data = nullptr;
    int tri = -1;
    Vector3 start;
    if (!Finite(targetPosition) ||
        !NearestOnAny(sourcePosition, kStartDistance, areaMask, data, tri, start)) {
        // Nowhere to start from: blocked where it stands.
        hit.position = sourcePosition;
        hit.distance = 0;
        hit.hit = true;
        return true;
    }
    return data->graph().Walk(tri, start, targetPosition, areaMask, hit);
}

}  // namespace vessa
