#include "render/postfx/ScreenWaterEffect.h"

#include "engine/render/Graphics.h"
#include "engine/time/Time.h"

ScreenWaterEffect::Uniforms::Uniforms()
    : _SinStrength(vessa::Shader::PropertyToID("_SinStrength")),
      _Strength(vessa::Shader::PropertyToID("_Strength")) {}

const ScreenWaterEffect::Uniforms& ScreenWaterEffect::uniforms() {
    static const Uniforms u;
    return u;
}

void ScreenWaterEffect::OnEnable() {
    waveStartTime = vessa::Time::time();
}

bool ScreenWaterEffect::OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                                      vessa::Material*) {
    float t = vessa::Time::time() - waveStartTime;
    vessa::Material* own = _Material();
    if (!own) return false;
    const ScreenWaterSettings& s = waterWaveSettings;
    if (!(t <= s.duration)) return false;  // ended, or not a number
    float f = t;
    if (s.pingPong && t > s.duration * 0.5f) f = s.duration - t;
    const Uniforms& u = uniforms();
    own->SetFloat(u._SinStrength, s.SinStrength);
    own->SetFloat(u._Strength, f * s.Strength);
    vessa::Graphics::Blit(source, destination, own, -1);
    return true;
}
