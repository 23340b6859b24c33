#include "engine/render/SkinnedMeshRenderer.h"

namespace vessa {

Bounds SkinnedMeshRenderer::localBounds() const {
    if (boundsSet_) return localBounds_;
    Mesh* m = mesh_.Get();
    return m ? m->bounds() : Bounds();
}

bool SkinnedMeshRenderer::LocalBounds(Bounds* out) const {
    if (!mesh_ && !boundsSet_) return false;
    if (out) *out = localBounds();
    return true;
}

void SkinnedMeshRenderer::BakeMesh(Mesh* out) const {
    Mesh* m = mesh_.Get();
    if (!out || !m || out == m) return;
    out->Clear();
    out->set_vertices(m->vertices());
    out->set_colors(m->colors());
    out->set_uv(m->uv());
    out->set_normals(m->normals());
    out->set_subMeshCount(m->subMeshCount());
    for (int i = 0; i < m->subMeshCount(); ++i) out->SetTriangles(m->GetTriangles(i), i);
    out->set_bounds(m->bounds());
}

}  // namespace vessa
