#include "render/postfx/AdvanceBloomEffect.h"

#include "engine/math/Guard.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"
#include "engine/render/GraphicsDevice.h"
#include "render/postfx/BloomPyramid.h"

using vessa::Guard;
using vessa::RenderTexture;
using vessa::Shader;
using vessa::Vector4;

AdvanceBloomEffect::Uniforms::Uniforms()
    : _ToneMapping(Shader::PropertyToID("_ToneMapping")), _BlurWeight(Shader::PropertyToID("_BlurWeight")) {}

const AdvanceBloomEffect::Uniforms& AdvanceBloomEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool AdvanceBloomEffect::OnRenderImage(RenderTexture* source, RenderTexture*, vessa::Material* uber) {
    vessa::Material* own = _Material();
    if (!own || !uber || !source || !renderTextureFactory) return false;
    own->ClearKeywords();
    const Uniforms& u = uniforms();
    const AdvanceBloomSettings& s = bloomSettings;
    const bool phone = vessa::Application::isMobilePlatform();
    auto format = phone ? vessa::GraphicsDevice::defaultFormat() : vessa::GraphicsDevice::defaultHDRFormat();
    int w = phone ? Guard::Size(source->width() / 2) : Guard::Size(source->width());
    int h = phone ? Guard::Size(source->height() / 2) : Guard::Size(source->height());
    bloompyramid::Levels levels = bloompyramid::Count(h, s.radius);

    float t = vessa::Mathf::GammaToLinearSpace(s.threshold);
    bloompyramid::SetThreshold(*own, u._Threshold, u._Curve, t, s.softKnee);
    own->SetFloat(u._SampleScale, levels.scale);
    own->SetFloat(u._ToneMapping, s.toneMapping);
    own->SetFloat(u._BlurWeight, s.blurWeight);
    if (s.antiFlicker) own->EnableKeyword("ANTI_FLICKER");

    RenderTexture* result =
        bloompyramid::Render(source, w, h, "AdvanceBloomPrefilter", 0, levels.count, format, *own, {1, 2, 3},
                             u._BaseTex, *renderTextureFactory, m_BlurBuffer1, m_BlurBuffer2);
    if (!result) return false;

    uber->SetTexture(u._BloomTex, result);
    uber->SetVector(u._Bloom_Settings, Vector4(levels.scale, s.intensity, s.toneMapping, 0));
    uber->EnableKeyword("BLOOM");
    if (s.toneMapping > 0) {
        uber->SetFloat(u._ToneMap, s.toneMapping);
        uber->SetVector(u._NeutralTonemapperParams, Vector4(2.43f, 0.08f, 0.59f, 0.14f));
        uber->EnableKeyword("TONEMAPPING");
    }
    return true;
}
