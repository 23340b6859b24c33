#include "engine/ui/Outline.h"

#include "engine/ui/VertexHelper.h"

namespace vessa {

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex> verts;
    vh.GetUIVertexStream(verts);
    int n = static_cast<int>(verts.size());
    verts.reserve(n * 5);
    Vector2 d = effectDistance();
    int start = 0, end = n;
    ApplyShadowZeroAlloc(verts, effectColor(), start, end, d.x, d.y);
    start = end, end = static_cast<int>(verts.size());
    ApplyShadowZeroAlloc(verts, effectColor(), start, end, d.x, -d.y);
    start = end, end = static_cast<int>(verts.size());
    ApplyShadowZeroAlloc(verts, effectColor(), start, end, -d.x, d.y);
    start = end, end = static_cast<int>(verts.size());
    ApplyShadowZeroAlloc(verts, effectColor(), start, end, -d.x, -d.y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(verts);
}

}  // namespace vessa
