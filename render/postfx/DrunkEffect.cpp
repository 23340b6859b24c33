/*
 * Copies two settings into the effect's own material and draws source to destination with it,
 * leaving the shared material unused.
 */
#include "render/postfx/DrunkEffect.h"

#include "engine/render/Graphics.h"

DrunkEffect::Uniforms::Uniforms()
    : _DrunkIntensity(vessa::Shader::PropertyToID("_DrunkIntensity")),
      _PixelRadius(vessa::Shader::PropertyToID("_PixelRadius")) {}

const DrunkEffect::Uniforms& DrunkEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool DrunkEffect::OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                                vessa::Material*) {
    vessa::Material* own = _Material();
    // Leaves before any draw, so a false result means the destination was not written by this
    // effect.
    if (!own) return false;
    own->SetFloat(uniforms()._DrunkIntensity, drunkSettings.drunkIntensity);
    own->SetFloat(uniforms()._PixelRadius, drunkSettings.pixelRadius);
    // Pass -1 runs all passes of the material.
    vessa::Graphics::Blit(source, destination, own, -1);
    return true;
}
