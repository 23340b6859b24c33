// A timed ripple over the screen, drawn into the destination through every pass of
// "Custom/Screen/CustomScreenWaterCircle": "_Strength" rises with the game-clock time since it became
// active (and falls back over the second half with `pingPong`); once more than `duration` seconds
// have passed (or the time is not a number) it reports false and the component switches it off.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class ScreenWaterEffect : public PostEffect<ScreenWaterSettings> {
public:
    struct Uniforms {
        int _SinStrength, _Strength;
        Uniforms();
    };
    static const Uniforms& uniforms();

    ScreenWaterEffect() { shaderName = "Custom/Screen/CustomScreenWaterCircle"; }
    ScreenWaterSettings& waterWaveSettings = settings;  // the field is named so
    float waveStartTime = 0;

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
    void OnEnable() override;
};
