// The grey screen. In combining mode (`uberGray`) it enables "GRAY_SCREEN" on the shared material
// (false without it); otherwise the component calls it after the combining pass and it draws the
// image it is given straight into the destination through every pass of "Hidden/GrayScreen"
// (false without that material).
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class GrayScreenEffect : public PostEffect<GrayScreenSettings> {
public:
    GrayScreenEffect() { shaderName = "Hidden/GrayScreen"; }
    GrayScreenSettings& grayScreenSettings = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
