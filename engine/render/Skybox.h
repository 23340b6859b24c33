// A camera's own sky: the material drawn behind the scene when the camera clears to the sky.
// Headless: a camera render records the sky material's shader it would draw (docs/engine.md).
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"

namespace vessa {

class Skybox : public Behaviour {
    VESSA_OBJECT(Skybox, Behaviour)
public:
    Skybox() = default;
    Material* material() const { return material_.Get(); }
    void set_material(Material* m) { material_ = m; }

private:
    Ref<Material> material_;
};

}  // namespace vessa
