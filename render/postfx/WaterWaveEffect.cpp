#include "render/postfx/WaterWaveEffect.h"

#include "engine/time/Time.h"

using vessa::Shader;

WaterWaveEffect::Uniforms::Uniforms()
    : _distanceFactor(Shader::PropertyToID("_distanceFactor")),
      _timeFactor(Shader::PropertyToID("_timeFactor")),
      _totalFactor(Shader::PropertyToID("_totalFactor")),
      _waveWidth(Shader::PropertyToID("_waveWidth")),
      _curWaveDis(Shader::PropertyToID("_curWaveDis")) {}

const WaterWaveEffect::Uniforms& WaterWaveEffect::uniforms() {
    static const Uniforms u;
    return u;
}

void WaterWaveEffect::OnEnable() {
    waveStartTime = vessa::Time::time();
}

bool WaterWaveEffect::OnRenderImage(vessa::RenderTexture*, vessa::RenderTexture*, vessa::Material* uber) {
    float t = vessa::Time::time() - waveStartTime;
    if (t > waterWaveSettings.duration) return false;
    if (!uber) return false;  // the component never calls without one; no draw into nothing
    const Uniforms& u = uniforms();
    const WaterWaveSettings& s = waterWaveSettings;
    uber->SetFloat(u._distanceFactor, s.distanceFactor);
    uber->SetFloat(u._timeFactor, s.timeFactor);
    uber->SetFloat(u._totalFactor, s.totalFactor);
    uber->SetFloat(u._waveWidth, s.waveWidth);
    uber->SetFloat(u._curWaveDis, t * s.waveSpeed);
    uber->EnableKeyword("WATERWAVE");
    return true;
}
