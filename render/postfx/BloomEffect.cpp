#include "render/postfx/BloomEffect.h"

#include <algorithm>

#include "engine/math/Guard.h"
#include "engine/platform/Application.h"
#include "engine/render/GraphicsDevice.h"
#include "render/postfx/BloomPyramid.h"

using vessa::Guard;
using vessa::RenderTexture;
using vessa::Shader;
using vessa::Vector4;

BloomEffect::Uniforms::Uniforms() : _Intensity(Shader::PropertyToID("_Intensity")) {}

const BloomEffect::Uniforms& BloomEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool BloomEffect::OnRenderImage(RenderTexture* source, RenderTexture*, vessa::Material* uber) {
    vessa::Material* own = _Material();
    if (!own || !uber || !source || !renderTextureFactory) return false;
    const Uniforms& u = uniforms();
    const BloomSettings& s = bloomSettings;
    auto format = vessa::Application::isMobilePlatform() ? vessa::GraphicsDevice::defaultFormat()
                                                         : vessa::GraphicsDevice::defaultHDRFormat();
    int w = Guard::Size(source->width() / 2), h = Guard::Size(source->height() / 2);
    bloompyramid::Levels levels = bloompyramid::Count(h, s.iterations);

    float t = s.thresholdLinear();
    bloompyramid::SetThreshold(*own, u._Threshold, u._Curve, t, s.softThreshold);
    own->SetFloat(u._SampleScale, levels.scale);
    own->SetFloat(u._Intensity, std::max(0.0f, s.intensity));

    RenderTexture* result =
        bloompyramid::Render(source, w, h, "BloomPrefilter", 1, levels.count, format, *own, {3, 4, 5},
                             u._BaseTex, *renderTextureFactory, m_blurBuffer1, m_blurBuffer2);
    if (!result) return false;

    uber->SetTexture(u._BloomTex, result);
    uber->SetVector(u._Bloom_Settings, Vector4(levels.scale, s.intensity, s.toneMapping, 0));
    uber->EnableKeyword("BLOOM");
    if (s.toneMapping > 1) {
        uber->SetFloat(u._ToneMap, s.toneMapping);
        const auto& n = NeutralTonemapperParams;
        uber->SetVector(u._NeutralTonemapperParams, Vector4(n[0], n[1], n[2], n[3]));
        uber->EnableKeyword("TONEMAPPING");
    }
    return true;
}
