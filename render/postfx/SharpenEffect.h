// Sharpening in the combining pass: "SHARPEN" and "_Sharpen" on the shared material. No own shader.
// False only without the shared material.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class SharpenEffect : public PostEffect<SharpenSettings> {
public:
    struct Uniforms {
        int _Sharpen;
        Uniforms();
    };
    static const Uniforms& uniforms();

    SharpenSettings& sharpenSettings = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
