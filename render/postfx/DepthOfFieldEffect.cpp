/*
 * Prepares a blurred half-size copy of the source and hands it to the shared material instead of
 * drawing to the destination. Two temporary targets take turns as input and output of the blur.
 * The shared material is touched only after every early exit has passed, so a false result leaves
 * it unchanged.
 */
#include "render/postfx/DepthOfFieldEffect.h"

#include "engine/math/Guard.h"
#include "engine/render/Graphics.h"

using vessa::Graphics;
using vessa::Guard;
using vessa::Shader;
using vessa::Vector4;

DepthOfFieldEffect::Uniforms::Uniforms()
    : _BlurTex(Shader::PropertyToID("_BlurTex")),
      _focusDistance(Shader::PropertyToID("_focusDistance")),
      _focusRange(Shader::PropertyToID("_focusRange")),
      _offsets(Shader::PropertyToID("_offsets")) {}

// The ids are looked up on the first call and then shared by all instances.
const DepthOfFieldEffect::Uniforms& DepthOfFieldEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool DepthOfFieldEffect::OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture*,
                                       vessa::Material* uber) {
    vessa::Material* own = _Material();
    if (!own || !uber || !source || !renderTextureFactory) return false;
    const Uniforms& u = uniforms();
    const DepthOfFiledSettings& s = depthOfFiledSettings;
    // Each side is halved with integer division, so a 1920x1080 source gives 960x540.
    int w = Guard::Size(source->width() / 2), h = Guard::Size(source->height() / 2);
    vessa::RenderTexture* a = renderTextureFactory->Get(w, h, source->format(), "DepthOfFieldA");
    vessa::RenderTexture* b = renderTextureFactory->Get(w, h, source->format(), "DepthOfFieldB");
    if (!a || !b) return false;  // no engine world: nothing to draw into
    Graphics::Blit(source, a);
    const Vector4 vertical(0, s.depthOfFiledSamplerScale, 0, 0);
    const Vector4 horizontal(s.depthOfFiledSamplerScale, 0, 0, 0);
    // Both directions use the same pass, so the offset must be set again before each draw. The
    // chain a, b, a, b, a has an even number of draws and therefore ends in a.
    own->SetVector(u._offsets, vertical);
    Graphics::Blit(a, b, own, 0);
    own->SetVector(u._offsets, horizontal);
    Graphics::Blit(b, a, own, 0);
    own->SetVector(u._offsets, vertical);
    Graphics::Blit(a, b, own, 0);
    own->SetVector(u._offsets, horizontal);
    Graphics::Blit(b, a, own, 0);
    uber->SetTexture(u._BlurTex, a);
    uber->SetFloat(u._focusDistance, s.depthOfFiledFocusDistance);
    uber->SetFloat(u._focusRange, s.depthOfFiledFocusRange);
    uber->EnableKeyword("DEPTHOFFILED");
    // Only b is given back here; a is still bound to the shared material, which has yet to sample
    // it.
    renderTextureFactory->Release(b);
    return true;
}
