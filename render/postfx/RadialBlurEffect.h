// Radial blur: the source drawn through "Hidden/RadialBlurShader" pass 0 into a target shifted down by
// `radialDownSample` (the shift count masked, the size at least 1), handed to the shared material as
// "_BlurTex" with "_LerpFactor" and "RADIALBLUR". It runs after depth of field, so with both active
// "_BlurTex" is the radial image. False without the own material.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class RadialBlurEffect : public PostEffect<RadialBlurSettings> {
public:
    struct Uniforms {
        int _BlurTex, _LerpFactor, _BlurFactor, _BlurCenter;
        Uniforms();
    };
    static const Uniforms& uniforms();

    RadialBlurEffect() { shaderName = "Hidden/RadialBlurShader"; }
    RadialBlurSettings& radialBlurSettings = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
