// God rays from the sun light: the sun's screen position, size and direction, the camera position
// and the four far-plane corner rays (rows bottom-left, bottom-right, top-left, top-right) go to
// "Hidden/ScreenGodRayEffect"; the source is drawn through passes 0 and 1 into half-float targets and
// blurred twice through pass 2 (the second round with the length and falloff spread over the steps);
// the result goes to the shared material as "_GodRayBlurTex" with "GODRAY". False without the own
// material, without a sun, or while the sun's object is inactive. `GodRaySteps` below 1 counts as 1
// where it divides ("_GodRaySteps" still gets the record's value).
#pragma once

#include <array>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "render/postfx/PostEffect.h"
#include "render/postfx/PostEffectSettings.h"

class GodRayEffect : public PostEffect<GodRaySettings> {
public:
    struct Uniforms {
        int _GodRayBlurTex, _SunScreenPos, _SunSize, _SunSizeConvergence, _SunDir, _CameraWS,
            _FrustumCornersWS, _SunColor, _GodRaySteps, _GodRayLength, _GodRayFalloff;
        Uniforms();
    };
    static const Uniforms& uniforms();

    GodRayEffect() { shaderName = "Hidden/ScreenGodRayEffect"; }
    GodRaySettings& godRaySettings = settings;
    std::array<vessa::Vector3, 4> frustumCorners{};  // camera space: BL, TL, TR, BR
    vessa::Rect rect{0, 0, 1, 1};
    vessa::Matrix4x4 frustumCornersArray = vessa::Matrix4x4::identity();

    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                       vessa::Material* uber) override;
};
