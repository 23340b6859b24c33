/*
 * Copies three thresholds into the effect's own material on each call, so changed settings show on
 * the next image, then draws source to destination.
 */
#include "render/postfx/FXAAEffect.h"

#include "engine/render/Graphics.h"

FXAAEffect::Uniforms::Uniforms()
    : _ContrastThreshold(vessa::Shader::PropertyToID("_ContrastThreshold")),
      _RelativeThreshold(vessa::Shader::PropertyToID("_RelativeThreshold")),
      _SubpixelBlending(vessa::Shader::PropertyToID("_SubpixelBlending")) {}

const FXAAEffect::Uniforms& FXAAEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool FXAAEffect::OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                               vessa::Material*) {
    vessa::Material* own = _Material();
    // Without the material nothing is drawn and the destination stays as it was.
    if (!own) return false;
    const Uniforms& u = uniforms();
    own->SetFloat(u._ContrastThreshold, fXAASettings.contrastThreshold);
    own->SetFloat(u._RelativeThreshold, fXAASettings.relativeThreshold);
    own->SetFloat(u._SubpixelBlending, fXAASettings.subpixelBlending);
    // Pass -1 selects all passes rather than a single one.
    vessa::Graphics::Blit(source, destination, own, -1);
    return true;
}
