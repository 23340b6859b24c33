#include "engine/nav/NavMeshData.h"

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/nav/NavMesh.h"

namespace vessa {

NavMeshData::~NavMeshData() {
    if (registrySlot >= 0) NavMesh::Remove(this);
}

void NavMeshData::OnEnable() {
    dirty_ = true;
    NavMesh::Add(this);
}

void NavMeshData::OnDisable() {
    NavMesh::Remove(this);
}

bool NavMeshData::DataIsValid(bool log) const {
    const char* problem = nullptr;
    if (triangles_.size() % 3 != 0) {
        problem = "the triangle list must hold three vertex indices per triangle";
    } else if (!areas_.empty() && areas_.size() != triangles_.size() / 3) {
        problem = "the area list must be empty or hold one area per triangle";
    } else {
        for (int i : triangles_)
            if (i < 0 || static_cast<size_t>(i) >= vertices_.size())
                problem = "a triangle names a missing vertex";
        for (int a : areas_)
            if (a < 0 || a > 31) problem = "areas run from 0 to 31";
    }
    if (problem && log)
        Debug::LogError("NavMeshData '" + name() + "': " + problem + "; the mesh is left empty");
    return problem == nullptr;
}

bool NavMeshData::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<int> areas) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    areas_ = std::move(areas);
    dirty_ = true;
    if (DataIsValid(true)) return true;
    vertices_.clear();
    triangles_.clear();
    areas_.clear();
    return false;
}

void NavMeshData::set_vertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    dirty_ = true;
}

void NavMeshData::set_triangles(std::vector<int> t) {
    triangles_ = std::move(t);
    dirty_ = true;
}

void NavMeshData::set_areas(std::vector<int> a) {
    areas_ = std::move(a);
    dirty_ = true;
}

const NavMeshGraph& NavMeshData::graph() {
    const Transform* t = transform();
    if (!dirty_ && pose_.Matches(t)) return graph_;
    graph_.Clear();
    if (t && DataIsValid(true)) {
        Matrix4x4 m = t->localToWorldMatrix();
        std::vector<Vector3> world(vertices_.size());
        for (size_t i = 0; i < vertices_.size(); ++i) world[i] = m.MultiplyPoint3x4(vertices_[i]);
        graph_.Build(world, triangles_, areas_);
    }
    pose_.Capture(t);
    dirty_ = false;
    return graph_;
}

}  // namespace vessa
