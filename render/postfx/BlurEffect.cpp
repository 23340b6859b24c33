#include "render/postfx/BlurEffect.h"

#include "engine/math/Guard.h"
#include "engine/render/Graphics.h"

using vessa::Graphics;
using vessa::Guard;
using vessa::RenderTexture;

bool BlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination, vessa::Material*) {
    vessa::Material* own = _Material();
    if (!own || !source) return false;
    const BlurSettings& s = blurSetting;
    int w = Guard::ShiftedSize(source->width(), s.blurSample);
    int h = Guard::ShiftedSize(source->height(), s.blurSample);
    RenderTexture* a = RenderTexture::GetTemporary(w, h, 0, source->format());
    RenderTexture* b = RenderTexture::GetTemporary(w, h, 0, source->format());
    if (!a || !b) {
        if (a) RenderTexture::ReleaseTemporary(a);
        if (b) RenderTexture::ReleaseTemporary(b);
        return false;
    }
    Graphics::Blit(source, a);
    for (int i = 0; i < s.blurIteration; ++i) {
        own->SetFloat("_BlurRadius", s.blurRadius);
        Graphics::Blit(a, b, own, -1);
        Graphics::Blit(b, a, own, -1);
    }
    Graphics::Blit(a, destination);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    return true;
}
