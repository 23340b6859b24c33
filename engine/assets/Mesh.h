// A mesh as data: vertices, colours, uvs and normals per vertex, triangles split into sub-meshes,
// and bounds (recalculated from the vertices, or set). Separate from the UI's UIMesh vertex list.
// Headless: nothing is uploaded; renderers read the bounds for culling and record the mesh by name.
// Meshes are booked in the RenderLedger; the sphere and quad primitives are built on demand.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vessa {

class Mesh : public Object {
    VESSA_OBJECT(Mesh, Object)
public:
    Mesh();
    Mesh(const Mesh& other);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Also recalculates the bounds (as the engine does when vertices change).
    void set_vertices(std::vector<Vector3> v);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Color>& colors() const { return colors_; }
    void set_colors(std::vector<Color> c) { colors_ = std::move(c); }
    const std::vector<Vector2>& uv() const { return uv_; }
    void set_uv(std::vector<Vector2> uv) { uv_ = std::move(uv); }
    const std::vector<Vector3>& normals() const { return normals_; }
    void set_normals(std::vector<Vector3> n) { normals_ = std::move(n); }

    // All triangles, sub-meshes concatenated; setting them makes one sub-mesh.
    std::vector<int> triangles() const;
    void set_triangles(std::vector<int> t);
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Grows or shrinks the list (new sub-meshes are empty). Negative counts are taken as 0.
    void set_subMeshCount(int n);
    // The triangles of one sub-mesh (empty when out of range).
    std::vector<int> GetTriangles(int subMesh) const;
    // False (nothing changes) when the sub-mesh is out of range or an index is not a vertex.
    bool SetTriangles(std::vector<int> t, int subMesh);

    const Bounds& bounds() const { return bounds_; }
    void set_bounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    void Clear();

    // Primitives: a unit sphere (radius 0.5) and a unit quad in the xy plane facing -z.
    static Mesh* CreateSphere(int segments = 12);
    static Mesh* CreateQuad();

private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<int>> subMeshes_{{}};
    Bounds bounds_;
};

}  // namespace vessa
