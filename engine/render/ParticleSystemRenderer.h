// The renderer of a ParticleSystem: its material, the trail material and the render mode. Culled as
// a unit box at its object (nothing is simulated, so there are no particle bounds to follow).
#pragma once

#include "engine/render/Renderer.h"

namespace vessa {

enum class ParticleSystemRenderMode {
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4,
    None = 5
};

class ParticleSystemRenderer : public Renderer {
    VESSA_OBJECT(ParticleSystemRenderer, Renderer)
public:
    ParticleSystemRenderer() = default;
    Material* trailMaterial() const { return trail_.Get(); }
    void set_trailMaterial(Material* m) { trail_ = m; }
    ParticleSystemRenderMode renderMode() const { return mode_; }
    void set_renderMode(ParticleSystemRenderMode m) { mode_ = m; }
    std::string drawSource() const override { return "Particles"; }

protected:
    bool LocalBounds(Bounds* out) const override {
        if (out) *out = Bounds(Vector3(), Vector3(1, 1, 1));
        return true;
    }

private:
    Ref<Material> trail_;
    ParticleSystemRenderMode mode_ = ParticleSystemRenderMode::Billboard;
};

}  // namespace vessa
