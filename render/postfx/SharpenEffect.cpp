#include "render/postfx/SharpenEffect.h"

SharpenEffect::Uniforms::Uniforms() : _Sharpen(vessa::Shader::PropertyToID("_Sharpen")) {}

const SharpenEffect::Uniforms& SharpenEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool SharpenEffect::OnRenderImage(vessa::RenderTexture*, vessa::RenderTexture*, vessa::Material* uber) {
    if (!uber) return false;
    uber->EnableKeyword("SHARPEN");
    uber->SetFloat(uniforms()._Sharpen, sharpenSettings.sharpen);
    return true;
}
