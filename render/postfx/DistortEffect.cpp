/*
 * Draws nothing itself: it loads the shared material with two textures and one packed vector, then
 * turns on the keyword for the combining draw.
 */
#include "render/postfx/DistortEffect.h"

using vessa::Shader;

DistortEffect::Uniforms::Uniforms()
    : _MaskTex(Shader::PropertyToID("_MaskTex")),
      _NoiseTex(Shader::PropertyToID("_NoiseTex")),
      _Distort_Settings(Shader::PropertyToID("_Distort_Settings")) {}

const DistortEffect::Uniforms& DistortEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool DistortEffect::OnRenderImage(vessa::RenderTexture*, vessa::RenderTexture*, vessa::Material* uber) {
    if (!uber) return false;
    const Uniforms& u = uniforms();
    const DistortSettings& s = distortSettings;
    uber->SetTexture(u._MaskTex, s.maskTexture.Get());
    uber->SetTexture(u._NoiseTex, s.distortNoiseTexture.Get());
    // Scroll speeds go in x and y, strengths in z and w: speeds 0.1 and 0.2 with strengths 0.01
    // and 0.02 become (0.1, 0.2, 0.01, 0.02).
    uber->SetVector(u._Distort_Settings,
                    vessa::Vector4(s.ScrollSpeedX, s.ScrollSpeedY, s.StrengthX, s.StrengthY));
    uber->EnableKeyword("DISTORT");
    return true;
}
