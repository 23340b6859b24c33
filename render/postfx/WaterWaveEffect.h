// A timed water wave in the combining pass: for `duration` seconds of the game clock after it became
// active it sets the wave's factors and the distance the wave has travelled ("_curWaveDis") with
// "WATERWAVE"; the first frame after that it reports false, so the component switches it off.
// Becoming active again restarts the wave.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class WaterWaveEffect : public PostEffect<WaterWaveSettings> {
public:
    struct Uniforms {
        int _distanceFactor, _timeFactor, _totalFactor, _waveWidth, _curWaveDis;
        Uniforms();
    };
    static const Uniforms& uniforms();

    WaterWaveEffect() { shaderName = "Hidden/WaterWaveEffect"; }
    WaterWaveSettings& waterWaveSettings = settings;
    float waveStartTime = 0;  // game-clock seconds when the wave started

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
    void OnEnable() override;
};
