#include "render/postfx/BloomPyramid.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Shader.h"
#include "engine/math/Guard.h"
#include "engine/render/Graphics.h"

namespace bloompyramid {

using vessa::Guard;
using vessa::RenderTexture;

Uniforms::Uniforms()
    : _BloomTex(vessa::Shader::PropertyToID("_BloomTex")),
      _Bloom_Settings(vessa::Shader::PropertyToID("_Bloom_Settings")),
      _ToneMap(vessa::Shader::PropertyToID("_ToneMap")),
      _NeutralTonemapperParams(vessa::Shader::PropertyToID("_NeutralTonemapperParams")),
      _Threshold(vessa::Shader::PropertyToID("_Threshold")),
      _Curve(vessa::Shader::PropertyToID("_Curve")),
      _SampleScale(vessa::Shader::PropertyToID("_SampleScale")),
      _BaseTex(vessa::Shader::PropertyToID("_BaseTex")) {}

Levels Count(int height, float radius) {
    Levels out;
    out.L = std::log2(static_cast<float>(Guard::Size(height))) + radius - 8;
    int whole = Guard::ToInt(out.L);
    out.count = std::clamp(whole, 1, kMaxLevels);
    out.scale = out.L + 0.5f - static_cast<float>(whole);
    return out;
}

void SetThreshold(vessa::Material& own, int thresholdId, int curveId, float threshold, float softKnee) {
    own.SetFloat(thresholdId, threshold);
    float knee = threshold * softKnee + 0.00001f;
    own.SetVector(curveId, vessa::Vector4(threshold - knee, 2 * knee, 0.25f / knee, 0));
}

RenderTexture* Build(RenderTexture* prefiltered, int levels, vessa::RenderTextureFormat format,
                     vessa::Material& own, const Passes& passes, int baseTexId, TempTargetPool& pool,
                     Slots& down, Slots& up) {
    RenderTexture* current = prefiltered;
    bool failed = false;
    for (int level = 0; level < levels && !failed; ++level) {
        RenderTexture* t = pool.Get(Guard::Size(current->width() / 2), Guard::Size(current->height() / 2),
                                    format, "BloomDown");
        if (!t) {
            failed = true;
            break;
        }
        down[level] = t;
        vessa::Graphics::Blit(current, t, &own, level == 0 ? passes.firstDown : passes.down);
        current = t;
    }
    for (int level = levels - 2; level >= 0 && !failed; --level) {
        RenderTexture* base = down[level];
        own.SetTexture(baseTexId, base);
        RenderTexture* t = pool.Get(base->width(), base->height(), format, "BloomUp");
        if (!t) {
            failed = true;
            break;
        }
        up[level] = t;
        vessa::Graphics::Blit(current, t, &own, passes.up);
        current = t;
    }
    own.SetTexture(baseTexId, nullptr);
    for (int i = 0; i < kMaxLevels; ++i) {
        for (Slots* slots : {&down, &up}) {
            RenderTexture*& slot = (*slots)[i];
            if (slot && (slot != current || failed)) pool.Release(slot);
            slot = nullptr;
        }
    }
    return failed ? nullptr : current;
}

RenderTexture* Render(RenderTexture* source, int w, int h, const char* prefilterName, int prefilterPass,
                      int levels, vessa::RenderTextureFormat format, vessa::Material& own,
                      const Passes& passes, int baseTexId, TempTargetPool& pool, Slots& down, Slots& up) {
    RenderTexture* prefiltered = pool.Get(w, h, format, prefilterName);
    if (!prefiltered) return nullptr;
    vessa::Graphics::Blit(source, prefiltered, &own, prefilterPass);
    RenderTexture* result = Build(prefiltered, levels, format, own, passes, baseTexId, pool, down, up);
    pool.Release(prefiltered);
    return result;
}

}  // namespace bloompyramid
