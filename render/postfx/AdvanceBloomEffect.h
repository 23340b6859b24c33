// The advanced bloom: the bloom's pyramid with "Hidden/AdvanceBloomEffect" (prefilter pass 0, first
// down level 1, further down levels 2, up levels 3), its own keywords cleared first and
// "ANTI_FLICKER" when asked; the prefiltered image is half the source on a phone platform and the
// full source elsewhere, and its height and `radius` give the level count. Tone mapping when
// `toneMapping` is above 0. The facade has no operation for it.
#pragma once

#include <array>

#include "render/postfx/BloomPyramid.h"
#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class AdvanceBloomEffect : public PostEffect<AdvanceBloomSettings> {
public:
    static constexpr int k_MaxPyramidBlurLevel = 16;
    struct Uniforms : bloompyramid::Uniforms {
        int _ToneMapping, _BlurWeight;
        Uniforms();
    };
    static const Uniforms& uniforms();

    AdvanceBloomEffect() { shaderName = "Hidden/AdvanceBloomEffect"; }
    std::array<vessa::RenderTexture*, k_MaxPyramidBlurLevel> m_BlurBuffer1{};
    std::array<vessa::RenderTexture*, k_MaxPyramidBlurLevel> m_BlurBuffer2{};
    AdvanceBloomSettings& bloomSettings = settings;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
