// Draws the mesh of the MeshFilter on its object with its materials (one per sub-mesh).
#pragma once

#include "engine/render/Renderer.h"

namespace vessa {

class MeshFilter;

class MeshRenderer : public Renderer {
    VESSA_OBJECT(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;
    std::string drawSource() const override;
    int drawSubMeshes() const override;

protected:
    bool LocalBounds(Bounds* out) const override;
};

}  // namespace vessa
