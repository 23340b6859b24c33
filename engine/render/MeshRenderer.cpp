#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace vessa {

namespace {
Mesh* FilterMesh(const Component* c) {
    GameObject* go = c->gameObject();
    MeshFilter* f = go ? go->GetComponent<MeshFilter>() : nullptr;
    return f ? f->sharedMesh() : nullptr;
}
}  // namespace

std::string MeshRenderer::drawSource() const {
    Mesh* m = FilterMesh(this);
    return m ? m->name() : "";
}

int MeshRenderer::drawSubMeshes() const {
    Mesh* m = FilterMesh(this);
    return m ? m->subMeshCount() : 0;
}

bool MeshRenderer::LocalBounds(Bounds* out) const {
    Mesh* m = FilterMesh(this);
    if (!m) return false;
    if (out) *out = m->bounds();
    return true;
}

}  // namespace vessa
