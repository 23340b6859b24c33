#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace vessa {

Mesh* MeshRenderer::filterMesh() const {
    MeshFilter* f = filter_.Get();
    GameObject* go = gameObject();
    if (!f || f->gameObject() != go) {
        // Components are appended, so a live filter found once stays the object's first one.
        f = go ? go->GetComponent<MeshFilter>() : nullptr;
        filter_ = f;
    }
    return f ? f->sharedMesh() : nullptr;
}

std::string MeshRenderer::drawSource() const {
    Mesh* m = filterMesh();
    return m ? m->name() : "";
}

int MeshRenderer::drawSubMeshes() const {
    Mesh* m = filterMesh();
    return m ? m->subMeshCount() : 0;
}

bool MeshRenderer::LocalBounds(Bounds* out) const {
    Mesh* m = filterMesh();
    if (!m) return false;
    if (out) *out = m->bounds();
    return true;
}

}  // namespace vessa
