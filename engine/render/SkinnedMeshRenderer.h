// A renderer of a skinned mesh. Headless stand-in: nothing is skinned; BakeMesh copies the mesh's
// data and bounds as they are (the bind pose), and the bounds cull as a mesh renderer's do.
#pragma once

#include "engine/assets/Mesh.h"
#include "engine/render/Renderer.h"

namespace vessa {

class SkinnedMeshRenderer : public Renderer {
    VESSA_OBJECT(SkinnedMeshRenderer, Renderer)
public:
    SkinnedMeshRenderer() = default;
    Mesh* sharedMesh() const { return mesh_.Get(); }
    void set_sharedMesh(Mesh* m) { mesh_ = m; }
    bool updateWhenOffscreen() const { return updateWhenOffscreen_; }
    void set_updateWhenOffscreen(bool on) { updateWhenOffscreen_ = on; }
    // The bounds set by hand (local space); until set, the mesh's.
    Bounds localBounds() const;
    void set_localBounds(const Bounds& b) {
        localBounds_ = b;
        boundsSet_ = true;
    }
    // Copies the shared mesh's vertices, colours, uvs, normals, sub-meshes and bounds into `out`.
    void BakeMesh(Mesh* out) const;
    std::string drawSource() const override { return mesh_ ? mesh_->name() : ""; }
    int drawSubMeshes() const override { return mesh_ ? mesh_->subMeshCount() : 0; }

protected:
    bool LocalBounds(Bounds* out) const override;

private:
    Ref<Mesh> mesh_;
    Bounds localBounds_;
    bool boundsSet_ = false, updateWhenOffscreen_ = false;
};

}  // namespace vessa
