#include "render/postfx/RadialBlurEffect.h"

#include "engine/math/Guard.h"
#include "engine/render/Graphics.h"

using vessa::Guard;
using vessa::Shader;

RadialBlurEffect::Uniforms::Uniforms()
    : _BlurTex(Shader::PropertyToID("_BlurTex")),
      _LerpFactor(Shader::PropertyToID("_LerpFactor")),
      _BlurFactor(Shader::PropertyToID("_BlurFactor")),
      _BlurCenter(Shader::PropertyToID("_BlurCenter")) {}

const RadialBlurEffect::Uniforms& RadialBlurEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool RadialBlurEffect::OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture*,
                                     vessa::Material* uber) {
    vessa::Material* own = _Material();
    if (!own || !uber || !source || !renderTextureFactory) return false;
    const Uniforms& u = uniforms();
    const RadialBlurSettings& s = radialBlurSettings;
    int w = Guard::ShiftedSize(source->width(), s.radialDownSample);
    int h = Guard::ShiftedSize(source->height(), s.radialDownSample);
    vessa::RenderTexture* t = renderTextureFactory->Get(w, h, source->format(), "RadialBlur");
    if (!t) return false;
    own->SetFloat(u._BlurFactor, s.radialBlurFactor);
    own->SetVector(u._BlurCenter, vessa::Vector4(s.radialBlurCenter.x, s.radialBlurCenter.y, 0, 0));
    vessa::Graphics::Blit(source, t, own, 0);
    uber->EnableKeyword("RADIALBLUR");
    uber->SetTexture(u._BlurTex, t);
    uber->SetFloat(u._LerpFactor, s.radialLerpFactor);
    return true;
}
