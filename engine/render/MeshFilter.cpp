#include "engine/render/MeshFilter.h"

namespace vessa {

void MeshFilter::set_sharedMesh(Mesh* m) {
    if (Mesh* own = own_.Get(); own && own != m) Object::DestroyImmediate(own);
    own_ = nullptr;
    shared_ = m;
}

Mesh* MeshFilter::mesh() {
    if (own_) return own_.Get();
    Mesh* src = shared_.Get();
    if (!src) return nullptr;
    auto* copy = Object::New<Mesh>(*src);
    copy->set_name(src->name() + " Instance");
    own_ = copy;
    return copy;
}

void MeshFilter::OnObjectDestroy() {
    if (Mesh* own = own_.Get()) Object::DestroyImmediate(own);
    own_ = nullptr;
}

}  // namespace vessa
