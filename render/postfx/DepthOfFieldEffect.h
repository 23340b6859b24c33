// Depth of field: the source copied to half size and blurred by four separable draws of
// "Hidden/DepthOfField" pass 0 ("_offsets" vertical, horizontal, vertical, horizontal); the blurred
// image goes to the shared material as "_BlurTex" with the focus distance and range and
// "DEPTHOFFILED". The combining shader reads the scene depth the component provides while this effect
// is active. False without the own material.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class DepthOfFieldEffect : public PostEffect<DepthOfFiledSettings> {
public:
    struct Uniforms {
        int _BlurTex, _focusDistance, _focusRange, _offsets;
        Uniforms();
    };
    static const Uniforms& uniforms();

    DepthOfFieldEffect() { shaderName = "Hidden/DepthOfField"; }
    DepthOfFiledSettings& depthOfFiledSettings = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
