#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/log/Debug.h"
#include "engine/physics/ConvexSweep.h"
#include "engine/physics/RayTests.h"

namespace vessa {

bool MeshCollider::MeshIsValid() const {
    if (triangles_.size() % 3 != 0) return false;
    for (int i : triangles_)
        if (i < 0 || static_cast<size_t>(i) >= vertices_.size()) return false;
    return true;
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
    if (MeshIsValid()) return true;
    Debug::LogError("MeshCollider '" + name() +
                    "': the triangle list must hold three vertex indices per triangle, "
                    "each naming one of the " +
                    std::to_string(vertices_.size()) + " vertices");
    vertices_.clear();
    triangles_.clear();
    return false;
}

void MeshCollider::set_vertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    ShapeChanged();
}

void MeshCollider::set_triangles(std::vector<int> triangles) {
    triangles_ = std::move(triangles);
    ShapeChanged();
}

bool MeshCollider::BuildWorldShape(const Matrix4x4& m, Bounds& bounds) {
    world_.clear();
    tree_.Clear();
    if (!MeshIsValid()) {
        Debug::LogError("MeshCollider '" + name() +
                        "': a triangle names a missing vertex; nothing can hit the mesh");
        return false;
    }
    bool mirrored = m.determinant() < 0;
    std::vector<Bounds> boxes;
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        Vector3 a = m.MultiplyPoint3x4(vertices_[triangles_[t]]);
        Vector3 b = m.MultiplyPoint3x4(vertices_[triangles_[t + 1]]);
        Vector3 c = m.MultiplyPoint3x4(vertices_[triangles_[t + 2]]);
        if (mirrored) std::swap(b, c);
        Vector3 n = Vector3::Cross(b - a, c - a);
        float len = n.magnitude();
        if (!(len > 0) || !std::isfinite(len)) continue;  // degenerate: nothing can hit it
        world_.push_back({a, b, c, n / len, static_cast<int>(t / 3)});
        Bounds box(a, Vector3::zero());
        box.Encapsulate(b);
        box.Encapsulate(c);
        boxes.push_back(box);
    }
    if (world_.empty()) return false;
    bounds = boxes[0];
    for (const Bounds& b : boxes) bounds.Encapsulate(b);
    tree_.Build(boxes);
    return true;
}

bool MeshCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    bool found = false;
    tree_.Raycast(ray.origin, ray.direction, maxDistance, Vector3::zero(), [&](int i, float& limit) {
        const WorldTriangle& w = world_[i];
        RayTests::Hit h;
        if (!RayTests::Triangle(ray.origin, ray.direction, limit, w.a, w.b, w.c, h)) return;
        // Equal distances (a shared edge) keep the lower triangle number, whatever the walk order.
        if (found &&
            (h.distance > hit.distance || (h.distance == hit.distance && w.index > hit.triangleIndex)))
            return;
        found = true;
        limit = h.distance;
        hit.distance = h.distance;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.triangleIndex = w.index;
    });
    return found;
}

bool MeshCollider::SweepShape(const ConvexShape& box, const Bounds& boxBounds, const Vector3& dir,
                              float maxDistance, RaycastHit& hit) const {
    bool found = false;
    tree_.Raycast(boxBounds.center, dir, maxDistance, boxBounds.extents, [&](int i, float& limit) {
        const WorldTriangle& w = world_[i];
        if (Vector3::Dot(w.normal, dir) > 0) return;  // moving away from its front
        ConvexSweep::Hit h;
        if (!ConvexSweep::Sweep(box, dir, limit, ConvexShape::Triangle(w.a, w.b, w.c), h)) return;
        if (found &&
            (h.distance > hit.distance || (h.distance == hit.distance && w.index > hit.triangleIndex)))
            return;
        found = true;
        limit = h.distance;
        hit.distance = h.distance;
        hit.point = h.point;
        hit.normal = w.normal;
        hit.triangleIndex = w.index;
    });
    return found;
}

}  // namespace vessa
