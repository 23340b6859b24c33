// Source alpha: draws the processed image into the destination through every pass of
// "Custom/PostEffect/SourceAlpha", giving the shader the frame's untouched source as
// "_SourceTexture" and the processed image as "_DestinationTexture". Only OnRenderImage2 is used.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class SourceAlphaEffect : public PostEffect<SourceAlphaSettings> {
public:
    static const int _SourceTexture;
    static const int _DestinationTexture;

    SourceAlphaEffect() { shaderName = "Custom/PostEffect/SourceAlpha"; }
    SourceAlphaSettings& sourceAlphaSetting = settings;

    bool OnRenderImage2(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                        vessa::RenderTexture* origin, vessa::Material* uber) override;
};
