// Game.Plugin.NcEffectAniBehaviour: the common state of the animated Nc effect components: running,
// paused and ended flags, the renderer on the object and its shared material. Enabling a subclass
// runs ResetAnimation, which always returns to running.
#pragma once

#include "effects/NcEffectBehaviour.h"
#include "engine/assets/Material.h"
#include "engine/render/Renderer.h"

namespace Game::Plugin {

class NcEffectAniBehaviour : public NcEffectBehaviour {
    VESSA_OBJECT(NcEffectAniBehaviour, NcEffectBehaviour)
public:
    NcEffectAniBehaviour() = default;
    NcEffectAniBehaviour(const NcEffectAniBehaviour&) = default;

    void UpdateMaterial() override {
        if (vessa::Renderer* r = m_render.Get()) m_material = r->sharedMaterial();
    }
    virtual void ResetAnimation() {
        m_isEndAnimation = false;
        m_isStartAnimation = true;
        m_isPause = false;
    }
    virtual void PauseAnimation() { m_isPause = true; }
    virtual void ResumeAnimation() { m_isPause = false; }
    virtual void UpdateAnimation(float elapsed) { (void)elapsed; }
    virtual void InitMaterial(vessa::Renderer* renderer) {
        m_render = renderer;
        if (renderer) m_material = renderer->sharedMaterial();
    }

    // Running, not ended, not paused: the frame step runs.
    bool IsStepping() const { return m_isStartAnimation && !m_isEndAnimation && !m_isPause; }
    void EndAnimation() {
        m_isEndAnimation = true;
        m_isStartAnimation = false;
    }

    bool m_isEndAnimation = false;
    bool m_isStartAnimation = false;
    bool m_isPause = false;
    vessa::Ref<vessa::Material> m_material;
    vessa::Ref<vessa::Renderer> m_render;

protected:
    void OnDestroy() override {
        m_material = nullptr;
        m_render = nullptr;
    }
};

}  // namespace Game::Plugin
