// The pyramid that both blooms build (BloomEffect, AdvanceBloomEffect): the level count and sample
// scale from a height and a radius term, and the down and up chains through four passes of the
// bloom's own material, with the slot handling both share. Not a screen effect itself.
#pragma once

#include <array>

#include "engine/assets/Material.h"
#include "engine/render/RenderTexture.h"
#include "render/postfx/TempTargetPool.h"

namespace bloompyramid {

constexpr int kMaxLevels = 16;

// The property ids both blooms use: the pyramid's own ("_Threshold", "_Curve", "_SampleScale",
// "_BaseTex") and what they hand to the shared material.
struct Uniforms {
    int _BloomTex, _Bloom_Settings, _ToneMap, _NeutralTonemapperParams, _Threshold, _Curve, _SampleScale,
        _BaseTex;
    Uniforms();
};

struct Levels {
    float L = 0;      // log2(height) + radius - 8
    int count = 1;    // L truncated, clamped to 1..16
    float scale = 0;  // L + 0.5 - (L truncated): "_SampleScale"
};
// `height` below 1 counts as 1; the truncation of a NaN or huge L is guarded.
Levels Count(int height, float radius);

struct Passes {
    int firstDown, down, up;
};
using Slots = std::array<vessa::RenderTexture*, kMaxLevels>;

// "_Threshold" and "_Curve" of the soft-knee prefilter, from a linear threshold and the knee as a
// fraction of it.
void SetThreshold(vessa::Material& own, int thresholdId, int curveId, float threshold, float softKnee);

// Down then up from `prefiltered`; the image of the last draw, with every other slot given back to
// the pool and both slot arrays emptied. "_BaseTex" is unbound again after the up chain (a binding
// left to a pooled level would be stale in the next frame's draws). None when the pool cannot hand
// out a target.
vessa::RenderTexture* Build(vessa::RenderTexture* prefiltered, int levels, vessa::RenderTextureFormat format,
                            vessa::Material& own, const Passes& passes, int baseTexId, TempTargetPool& pool,
                            Slots& down, Slots& up);

// The whole bloom image: `source` prefiltered with `prefilterPass` into a w x h target named
// `prefilterName`, then Build on it; the prefiltered target goes back to the pool either way.
vessa::RenderTexture* Render(vessa::RenderTexture* source, int w, int h, const char* prefilterName,
                             int prefilterPass, int levels, vessa::RenderTextureFormat format,
                             vessa::Material& own, const Passes& passes, int baseTexId, TempTargetPool& pool,
                             Slots& down, Slots& up);

}  // namespace bloompyramid
