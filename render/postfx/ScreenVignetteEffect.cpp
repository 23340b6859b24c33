#include "render/postfx/ScreenVignetteEffect.h"

using vessa::Shader;

ScreenVignetteEffect::Uniforms::Uniforms()
    : _Vignette_Color(Shader::PropertyToID("_Vignette_Color")),
      _Vignette_Mask(Shader::PropertyToID("_Vignette_Mask")),
      _Vignette_Opacity(Shader::PropertyToID("_Vignette_Opacity")) {}

const ScreenVignetteEffect::Uniforms& ScreenVignetteEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool ScreenVignetteEffect::OnRenderImage(vessa::RenderTexture*, vessa::RenderTexture*,
                                         vessa::Material* uber) {
    if (!uber) return false;
    const Uniforms& u = uniforms();
    uber->EnableKeyword("VIGNETTE_MASKED");
    uber->SetColor(u._Vignette_Color, screenVignetteSettings.color);
    uber->SetTexture(u._Vignette_Mask, screenVignetteSettings.mask.Get());
    uber->SetFloat(u._Vignette_Opacity, screenVignetteSettings.opacity);
    return true;
}
