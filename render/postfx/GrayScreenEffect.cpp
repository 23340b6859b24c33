#include "render/postfx/GrayScreenEffect.h"

#include "engine/render/Graphics.h"

bool GrayScreenEffect::OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                                     vessa::Material* uber) {
    if (grayScreenSettings.uberGray) {
        if (!uber) return false;
        uber->EnableKeyword("GRAY_SCREEN");
        return true;
    }
    vessa::Material* own = _Material();
    if (!own) return false;
    vessa::Graphics::Blit(source, destination, own, -1);
    return true;
}
