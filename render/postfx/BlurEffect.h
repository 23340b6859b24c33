// The stand-alone blur: the source copied into a target shifted down by `blurSample` (shift count
// masked, size at least 1), blurred `blurIteration` rounds of two draws through every pass of
// "Hidden/BlurEffect" ("_BlurRadius" set by name), and copied into the destination. Its two targets
// come straight from the engine's temporaries and go back before it returns.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class BlurEffect : public PostEffect<BlurSettings> {
public:
    BlurEffect() { shaderName = "Hidden/BlurEffect"; }
    BlurSettings& blurSetting = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
