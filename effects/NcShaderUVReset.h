// Game.Plugin.NcShaderUVReset: feeds the shader the time since its delay ended as "_UVTime",
// through the property block, restarting at 0 on every enable; with a duration above 0 it stops
// there, with -1 (the default) it runs as long as the component is enabled.
#pragma once

#include "effects/NcEffectBehaviour.h"
#include "engine/assets/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace Game::Plugin {

class NcShaderUVReset : public NcEffectBehaviour {
    VESSA_OBJECT(NcShaderUVReset, NcEffectBehaviour)
public:
    NcShaderUVReset() = default;
    NcShaderUVReset(const NcShaderUVReset&) = default;

    void UpdateMaterial() override {
        if (vessa::Renderer* r = render.Get()) material = r->sharedMaterial();
    }

    vessa::Ref<vessa::Material> material;
    float delay = 0;
    float duration = -1;
    float m_curTime = 0, m_uvTime = 0;
    vessa::Ref<vessa::Renderer> render;
    vessa::MaterialPropertyBlock props;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace Game::Plugin
