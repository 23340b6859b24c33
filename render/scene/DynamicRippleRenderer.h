// The dynamic ripples of a water surface: a top-down orthographic camera on the component's own object
// draws the ripple sources of `layerMask` into a 16-bit float texture (`texSize` squared, linear),
// which the water material `water` samples through "_DynamicRippleTexture", "_DynamicRippleMatrix"
// (the camera's world-to-view matrix) and "_DynamicRippleSize" (its half-size), with the keyword
// "DYNAMIC_RIPPLES_ON" on while the component is enabled. The component never moves its object.
// Scene-only (not script-visible).
//
// Decided here: the ripple camera is switched with the component, so a disabled component's camera
// (whose texture is gone) never draws to the screen; `texSize` below 1 is taken as 1.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

class DynamicRippleRenderer : public vessa::Behaviour {
    VESSA_OBJECT(DynamicRippleRenderer, vessa::Behaviour)
public:
    DynamicRippleRenderer() = default;

    int layerMask = 0;
    int texSize = 2048;
    float rippleDist = 64;
    vessa::Ref<vessa::Camera> rippleCam;
    vessa::Ref<vessa::RenderTexture> targetTex;
    vessa::Ref<vessa::Material> water;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void CreateTexture();
    void CreateCamera();
};
