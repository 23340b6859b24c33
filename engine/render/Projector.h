// Projects a material onto the renderers inside its own frustum (near, far, fov, aspect, or
// orthographic with a size), except those on ignored layers. Headless: a camera render lists each
// enabled projector with the receivers it would draw on (visible to that camera, in the
// projector's frustum, layer not ignored).
#pragma once

#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Matrix4x4.h"

namespace vessa {

class Projector : public Behaviour {
    VESSA_OBJECT(Projector, Behaviour)
public:
    Projector();
    Projector(const Projector& o);
    ~Projector() override;

    float nearClipPlane() const { return near_; }
    void set_nearClipPlane(float v) { near_ = v; }
    float farClipPlane() const { return far_; }
    void set_farClipPlane(float v) { far_ = v; }
    float fieldOfView() const { return fov_; }
    void set_fieldOfView(float v) { fov_ = v; }
    float aspectRatio() const { return aspect_; }
    void set_aspectRatio(float v) { aspect_ = v; }
    bool orthographic() const { return ortho_; }
    void set_orthographic(bool on) { ortho_ = on; }
    float orthographicSize() const { return orthoSize_; }
    void set_orthographicSize(float v) { orthoSize_ = v; }
    int ignoreLayers() const { return ignoreLayers_; }
    void set_ignoreLayers(int mask) { ignoreLayers_ = mask; }
    Material* material() const { return material_.Get(); }
    void set_material(Material* m) { material_ = m; }

    // The projector's world-to-projection matrix (view looks down its +z, as a camera's).
    Matrix4x4 worldToProjectionMatrix() const;

    // Live projectors in creation order.
    static const std::vector<Projector*>& all();

private:
    float near_ = 0.1f, far_ = 100, fov_ = 60, aspect_ = 1;
    bool ortho_ = false;
    float orthoSize_ = 10;
    int ignoreLayers_ = 0;
    Ref<Material> material_;
};

}  // namespace vessa
