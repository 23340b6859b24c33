// The drunk wobble, drawn into the destination through every pass of "Hidden/DrunkEffect".
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class DrunkEffect : public PostEffect<DrunkSettings> {
public:
    struct Uniforms {
        int _DrunkIntensity, _PixelRadius;
        Uniforms();
    };
    static const Uniforms& uniforms();

    DrunkEffect() { shaderName = "Hidden/DrunkEffect"; }
    DrunkSettings& drunkSettings = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
