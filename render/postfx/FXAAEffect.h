// Fast approximate anti-aliasing, drawn into the destination through every pass of "Hidden/FXAA"
// with the edge contrast threshold, relative threshold and sub-pixel blending.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class FXAAEffect : public PostEffect<FXAASettings> {
public:
    struct Uniforms {
        int _ContrastThreshold, _RelativeThreshold, _SubpixelBlending;
        Uniforms();
    };
    static const Uniforms& uniforms();

    FXAAEffect() { shaderName = "Hidden/FXAA"; }
    FXAASettings& fXAASettings = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
