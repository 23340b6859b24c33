// MeshCollider: a surface made of triangles given in the object's local space: a vertex list and a
// triangle list of vertex indices, three per triangle. Triangles are one-sided, as the engine's
// mesh colliders are for queries: a ray or cast meets a triangle only from the side its clockwise
// winding faces (the front), so a floor is hit from above. A mirroring transform (negative scale)
// keeps the front on the same world side by swapping the winding. Degenerate triangles are never
// hit. The world triangles sit in their own bounds tree, so large meshes stay cheap to query.
#pragma once

#include <vector>

#include "engine/physics/BoundsTree.h"
#include "engine/physics/Collider.h"

namespace vessa {

class MeshCollider : public Collider {
    VESSA_OBJECT(MeshCollider, Collider)
public:
    MeshCollider() = default;

    // Replaces the mesh. A triangle list whose length is not a multiple of three or that names a
    // missing vertex is refused with an error line, leaving the collider empty.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    // One half of the mesh at a time (templates set the two fields separately, in either order).
    // The pair is checked when the world shape is next built; a bad pair leaves nothing to hit.
    void set_vertices(std::vector<Vector3> vertices);
    void set_triangles(std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

protected:
    MeshCollider(const MeshCollider& o) : Collider(o), vertices_(o.vertices_), triangles_(o.triangles_) {}
    bool BuildWorldShape(const Matrix4x4& localToWorld, Bounds& bounds) override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    bool SweepShape(const ConvexShape& box, const Bounds& boxBounds, const Vector3& dir, float maxDistance,
                    RaycastHit& hit) const override;

private:
    bool MeshIsValid() const;
    struct WorldTriangle {
        Vector3 a, b, c;
        Vector3 normal;  // unit front normal
        int index;       // triangle number in triangles_
    };
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<WorldTriangle> world_;
    BoundsTree tree_;
};

}  // namespace vessa
