// The masked vignette: "VIGNETTE_MASKED" with its colour, mask and opacity on the shared material.
// No own shader. False only without the shared material.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class ScreenVignetteEffect : public PostEffect<ScreenVignetteSettings> {
public:
    struct Uniforms {
        int _Vignette_Color, _Vignette_Mask, _Vignette_Opacity;
        Uniforms();
    };
    static const Uniforms& uniforms();

    ScreenVignetteSettings& screenVignetteSettings = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
