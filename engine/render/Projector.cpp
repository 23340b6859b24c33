#include "engine/render/Projector.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace vessa {

namespace {
std::vector<Projector*>& All() {
    static std::vector<Projector*> all;
    return all;
}
}  // namespace

Projector::Projector() {
    All().push_back(this);
}

Projector::Projector(const Projector& o)
    : Behaviour(o),
      near_(o.near_),
      far_(o.far_),
      fov_(o.fov_),
      aspect_(o.aspect_),
      ortho_(o.ortho_),
      orthoSize_(o.orthoSize_),
      ignoreLayers_(o.ignoreLayers_),
      material_(o.material_) {
    All().push_back(this);
}

Projector::~Projector() {
    std::erase(All(), this);
}

const std::vector<Projector*>& Projector::all() {
    return All();
}

Matrix4x4 Projector::worldToProjectionMatrix() const {
    Matrix4x4 view = Matrix4x4::Scale(Vector3(1, 1, -1));
    if (Transform* t = transform())
        view = view * Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
    float a = aspect_ > 0 ? aspect_ : 1;
    Matrix4x4 proj =
        ortho_ ? Matrix4x4::Ortho(-orthoSize_ * a, orthoSize_ * a, -orthoSize_, orthoSize_, near_, far_)
               : Matrix4x4::Perspective(fov_, a, near_, far_);
    return proj * view;
}

}  // namespace vessa
