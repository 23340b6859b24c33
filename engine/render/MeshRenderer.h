// Draws the mesh of the MeshFilter on its object with its materials (one per sub-mesh).
#pragma once

#include "engine/assets/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace vessa {

class MeshRenderer : public Renderer {
    VESSA_OBJECT(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;
    // A copy finds its own filter.
    MeshRenderer(const MeshRenderer& o) : Renderer(o) {}
    std::string drawSource() const override;
    int drawSubMeshes() const override;
    // The mesh of the filter on its object (the filter is looked up once and kept while it lives).
    Mesh* filterMesh() const;

protected:
    bool LocalBounds(Bounds* out) const override;

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace vessa
