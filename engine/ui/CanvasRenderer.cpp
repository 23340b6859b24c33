#include "engine/ui/CanvasRenderer.h"

#include "engine/assets/Material.h"

namespace vessa {

void CanvasRenderer::SetMesh(const UIMesh& mesh) {
    mesh_ = mesh;
    ++meshVersion_;
}

void CanvasRenderer::Clear() {
    mesh_.Clear();
    ++meshVersion_;
}

void CanvasRenderer::EnableRectClipping(const Rect& clipRect) {
    clipping_ = true;
    clipRect_ = clipRect;
}

void CanvasRenderer::DisableRectClipping() {
    clipping_ = false;
    clipRect_ = Rect();
}

void CanvasRenderer::set_materialCount(int n) { materials_.resize(n < 0 ? 0 : static_cast<size_t>(n)); }

void CanvasRenderer::SetMaterial(Ref<Material> material, int index) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= materials_.size()) materials_.resize(index + 1);
    materials_[index] = std::move(material);
}

Ref<Material> CanvasRenderer::GetMaterial(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= materials_.size()) return {};
    return materials_[index];
}

}  // namespace vessa
