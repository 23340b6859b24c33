// NavMeshData: a walkable triangle mesh carried by a game object: vertices in the object's local
// space, triangles as three vertex indices each, and an area number (0..31) per triangle; queries
// select areas by mask (bit n for area n). While the component is enabled on an active object its
// mesh is part of the navigation mesh (NavMesh); the world-space copy follows the object's pose and
// is rebuilt lazily when the pose or the data change. Triangles that share an edge (by vertex
// position) are connected; separate NavMeshData components are separate, unconnected meshes.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMeshGraph.h"
#include "engine/physics/PoseSnapshot.h"

namespace vessa {

class NavMeshData : public Behaviour {
    VESSA_OBJECT(NavMeshData, Behaviour)
public:
    NavMeshData() = default;
    ~NavMeshData() override;

    // Replaces the mesh. `areas` holds one area per triangle, or is empty for area 0 everywhere.
    // Bad data (a triangle list not in threes, a missing vertex, an area count that does not match,
    // an area outside 0..31) is refused with an error line and leaves the mesh empty.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<int> areas = {});
    // The parts one at a time (templates set them as separate fields, in any order); the set is
    // checked when the world copy is next built.
    void set_vertices(std::vector<Vector3> v);
    void set_triangles(std::vector<int> t);
    void set_areas(std::vector<int> a);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<int>& areas() const { return areas_; }

    // The world-space mesh, rebuilt first if the object moved or the data changed.
    const NavMeshGraph& graph();

    int registrySlot = -1;  // position in NavMesh's list while enabled

protected:
    NavMeshData(const NavMeshData& o)
        : Behaviour(o), vertices_(o.vertices_), triangles_(o.triangles_), areas_(o.areas_) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    bool DataIsValid(bool log) const;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<int> areas_;
    NavMeshGraph graph_;
    PoseSnapshot pose_;
    bool dirty_ = true;
};

}  // namespace vessa
