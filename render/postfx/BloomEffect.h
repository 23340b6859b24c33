// Bloom: a pyramid of half-size levels drawn with "Hidden/BloomEffect" (prefilter pass 1 at half the
// source, first down level pass 3, further down levels pass 4, up levels pass 5 with "_BaseTex"), the
// last image handed to the shared material as "_BloomTex" with "_Bloom_Settings" and "BLOOM", and
// neutral tone mapping ("TONEMAPPING") when `toneMapping` is above 1. The level count is
// log2(H) + iterations - 8 truncated and clamped to 1..kMaxIterations, with H the prefiltered height
// (at least 1) and the float-to-int step guarded; every level is at least 1 pixel, so the level count
// does not depend on the pixels left. Every level but the result and the prefiltered image go back
// to the pool before the call returns; the slot arrays are empty between frames.
#pragma once

#include <array>

#include "render/postfx/BloomPyramid.h"
#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class BloomEffect : public PostEffect<BloomSettings> {
public:
    static constexpr int kMaxIterations = 16;
    struct Uniforms : bloompyramid::Uniforms {
        int _Intensity;
        Uniforms();
    };
    static const Uniforms& uniforms();

    BloomEffect() { shaderName = "Hidden/BloomEffect"; }
    std::array<vessa::RenderTexture*, kMaxIterations> m_blurBuffer1{};
    std::array<vessa::RenderTexture*, kMaxIterations> m_blurBuffer2{};
    BloomSettings& bloomSettings = settings;
    std::array<float, 4> NeutralTonemapperParams{2.43f, 0.08f, 0.59f, 0.14f};

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;

protected:
    void OnSettingsChanged() override { NeutralTonemapperParams = {2.43f, 0.08f, 0.59f, 0.14f}; }
};
