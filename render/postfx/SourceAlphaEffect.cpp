#include "render/postfx/SourceAlphaEffect.h"

#include "engine/render/Graphics.h"

const int SourceAlphaEffect::_SourceTexture = vessa::Shader::PropertyToID("_SourceTexture");
const int SourceAlphaEffect::_DestinationTexture = vessa::Shader::PropertyToID("_DestinationTexture");

bool SourceAlphaEffect::OnRenderImage2(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                                       vessa::RenderTexture* origin, vessa::Material*) {
    vessa::Material* own = _Material();
    if (!own) return false;
    own->SetTexture(_SourceTexture, origin);
    own->SetTexture(_DestinationTexture, source);
    vessa::Graphics::Blit(source, destination, own, -1);
    return true;
}
