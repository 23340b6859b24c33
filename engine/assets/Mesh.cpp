#include "engine/assets/Mesh.h"

#include <cmath>

#include "engine/assets/RenderLedger.h"

namespace vessa {

Mesh::Mesh() {
    RenderLedger::Track(RenderResourceKind::Mesh, GetInstanceID());
}

Mesh::Mesh(const Mesh& o)
    : Object(o),
      vertices_(o.vertices_),
      normals_(o.normals_),
      colors_(o.colors_),
      uv_(o.uv_),
      subMeshes_(o.subMeshes_),
      bounds_(o.bounds_) {
    RenderLedger::Track(RenderResourceKind::Mesh, GetInstanceID());
}

void Mesh::set_vertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

void Mesh::set_triangles(std::vector<int> t) {
    subMeshes_.assign(1, {});
    SetTriangles(std::move(t), 0);
}

void Mesh::set_subMeshCount(int n) {
    subMeshes_.resize(static_cast<size_t>(n < 0 ? 0 : n));
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return {};
    return subMeshes_[static_cast<size_t>(subMesh)];
}

bool Mesh::SetTriangles(std::vector<int> t, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount() || t.size() % 3 != 0) return false;
    for (int i : t)
        if (i < 0 || i >= vertexCount()) return false;
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(t);
    return true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Bounds b(vertices_[0], Vector3());
    for (auto& v : vertices_) b.Encapsulate(v);
    bounds_ = b;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
}

Mesh* Mesh::CreateSphere(int segments) {
    int n = segments < 3 ? 3 : (segments > 256 ? 256 : segments);
    auto* m = Object::New<Mesh>();
    m->set_name("Sphere");
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    constexpr float kPi = 3.14159265358979f;
    for (int lat = 0; lat <= n; ++lat) {
        float theta = kPi * static_cast<float>(lat) / static_cast<float>(n);
        for (int lon = 0; lon <= n; ++lon) {
            float phi = 2 * kPi * static_cast<float>(lon) / static_cast<float>(n);
            v.push_back(
                Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) *
                0.5f);
            uv.push_back({static_cast<float>(lon) / static_cast<float>(n),
                          1 - static_cast<float>(lat) / static_cast<float>(n)});
        }
    }
    std::vector<int> t;
    for (int lat = 0; lat < n; ++lat)
        for (int lon = 0; lon < n; ++lon) {
            int a = lat * (n + 1) + lon, b = a + n + 1;
            t.insert(t.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    std::vector<Vector3> normals;
    for (auto& p : v) normals.push_back(p.normalized());
    m->set_vertices(std::move(v));
    m->set_normals(std::move(normals));
    m->set_uv(std::move(uv));
    m->set_triangles(std::move(t));
    return m;
}

Mesh* Mesh::CreateQuad() {
    auto* m = Object::New<Mesh>();
    m->set_name("Quad");
    m->set_vertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
    m->set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    m->set_normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    m->set_triangles({0, 3, 1, 3, 0, 2});
    return m;
}

}  // namespace vessa
