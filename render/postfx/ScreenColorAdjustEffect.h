// Colour grading (one class, two instances: day and night) in the combining pass. OnValidate derives
// the lift / gain / inverse-gamma triple from the three wheels (luma removed, see Derive) and the
// neutral tone-mapper parameters; OnRenderImage writes "_Slope", "_Power" and "_Offset" always,
// "COLORGRADING" when a wheel is set, the lookup strip with "LUT" and neutral tone mapping with
// "TONEMAPPING" when `brightness` is above 0. Its own shader name is kept but never drawn.
#pragma once

#include <array>

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class ScreenColorAdjustEffect : public PostEffect<ScreenColorAdjustSettings> {
public:
    struct Uniforms {
        int _Slope, _Power, _Offset, _UserLut, _UserLut_Params, _ToneMap, _NeutralTonemapperParams;
        Uniforms();
    };
    static const Uniforms& uniforms();

    ScreenColorAdjustEffect() { shaderName = "Hidden/SreenColorAdjustEffect"; }
    ScreenColorAdjustSettings& screenColorAdjustSettings = settings;
    std::array<float, 3> slope{1, 1, 1};   // derived gain
    std::array<float, 3> power{1, 1, 1};   // derived inverse gamma
    std::array<float, 3> offset{0, 0, 0};  // derived lift
    bool checkEnable = false;              // the wheels are not all zero
    std::array<float, 4> neutralTonemapperParams{2.43f, 0.08f, 0.59f, 0.14f};

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;

protected:
    void OnSettingsChanged() override;
};
