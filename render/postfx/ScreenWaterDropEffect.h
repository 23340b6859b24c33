// Water drops on the lens, drawn into the destination through every pass of
// "Hidden/ScreenWaterDropEffect" with the drop texture (required: false without it). "_CurTime" runs
// from 0 to 1 over the first second of a cycle; a cycle restarts once more than `maxCalcTime` seconds
// have passed, so the effect never ends by itself. Values are set by name.
#pragma once

#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class ScreenWaterDropEffect : public PostEffect<ScreenWaterDropSettings> {
public:
    ScreenWaterDropEffect() { shaderName = "Hidden/ScreenWaterDropEffect"; }
    ScreenWaterDropSettings& screenWaterDropSettings = settings;
    vessa::Ref<vessa::Texture2D> screenWaterDropTex;  // taken from the record
    float startTime = 0;                              // game-clock seconds of the current cycle

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
    void OnEnable() override;

protected:
    void OnSettingsChanged() override { screenWaterDropTex = screenWaterDropSettings.waterDropTex; }
};
