#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace vessa {

bool LineRenderer::LocalBounds(Bounds* out) const {
    if (points_.empty()) return false;
    if (!out) return true;
    // World-space points are taken back into the object's space so Renderer::bounds() maps them out.
    Matrix4x4 toLocal = world_ && transform() ? transform()->worldToLocalMatrix() : Matrix4x4();
    Bounds b(toLocal.MultiplyPoint3x4(points_[0]), Vector3());
    for (auto& p : points_) b.Encapsulate(toLocal.MultiplyPoint3x4(p));
    *out = b;
    return true;
}

Bounds LineRenderer::worldBounds() const {
    return bounds();
}

}  // namespace vessa
