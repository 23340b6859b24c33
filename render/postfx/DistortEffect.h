// Screen distortion in the combining pass: the noise and mask textures and the scroll speeds and
// strengths as "_Distort_Settings", with "DISTORT". Its own shader name is kept but never drawn.
// False only without the shared material.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class DistortEffect : public PostEffect<DistortSettings> {
public:
    struct Uniforms {
        int _MaskTex, _NoiseTex, _Distort_Settings;
        Uniforms();
    };
    static const Uniforms& uniforms();

    DistortEffect() { shaderName = "Hidden/DistortPostEffect"; }
    DistortSettings& distortSettings = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
    void OnDisable() override { PostEffect::OnDisable(); }
};
