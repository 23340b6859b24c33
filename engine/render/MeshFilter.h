// Holds the mesh a MeshRenderer on the same object draws. `mesh` makes the filter's own copy on first
// read (owned, destroyed with the filter); `sharedMesh` is the asset itself.
#pragma once

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"

namespace vessa {

class MeshFilter : public Component {
    VESSA_OBJECT(MeshFilter, Component)
public:
    MeshFilter() = default;
    Mesh* sharedMesh() const { return own_ ? own_.Get() : shared_.Get(); }
    void set_sharedMesh(Mesh* m);
    Mesh* mesh();
    void set_mesh(Mesh* m) { set_sharedMesh(m); }

protected:
    // Destroys the owned mesh copy; runs also for a filter whose object never woke.
    void OnObjectDestroy() override;

private:
    Ref<Mesh> shared_, own_;
};

}  // namespace vessa
