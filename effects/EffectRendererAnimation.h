// EffectRendererAnimation: animates a renderer's colour, texture offset or mesh colours along curves
// (one AnimationCurveInfo per channel group), from the time it is enabled. Colours and texture
// transforms go through the renderer's property block; the shared material is never modified.
// Increments, not absolute values, are added to the colour read at each step, so another
// component's change to the same colour is kept. Runs after every per-frame update (LateUpdate).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "effects/EffectBaseBehaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector4.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

class EffectRendererAnimation : public EffectBaseBehaviour {
    VESSA_OBJECT(EffectRendererAnimation, EffectBaseBehaviour)
public:
    enum class AnimationType : int {
        NONE = 0,
        TEXTURECOLOR = 1,
        MESHCOLOR = 2,
        TEXTUREUV = 3,
        TEXTURECOLOR_NEW = 4
    };

    // One channel group: the four components are r, g, b, a for the colour kinds and scale x,
    // scale y, offset x, offset y for TEXTUREUV.
    struct AnimationCurveInfo {
        using TemplateRecord = void;
        vessa::AnimationCurve animationCurve;
        vessa::Gradient colorGradient = DefaultGradient();
        bool isGradientLoop = false;
        float gradientDuration = 1;
        AnimationType mAnimationType = AnimationType::NONE;
        std::array<bool, 4> includeList{true, false, false, false};
        vessa::Vector4 startVector{1, 1, 0, 0};
        vessa::Vector4 lastVector{1, 1, 1, 1};
        vessa::Vector4 endVector{1, 1, 1, 1};
        bool isOver = false;
        vessa::Ref<EffectRendererAnimation> owner;

        // The TEXTURECOLOR_NEW preset.
        AnimationCurveInfo();
        // Both stored without a preset: an empty curve, only the first component included.
        AnimationCurveInfo(EffectRendererAnimation* owner, AnimationType kind);

        // Applies the kind's preset when the kind changes; false (nothing done) when unchanged.
        bool SetAnimationType(AnimationType kind);
        // Keys (0, 0) and (d, 1) with slope 1 / d; false when unchanged, and for d <= 0 (the slope
        // would be infinite).
        bool SetGradientDuration(float d);
        // Both wraps Loop (true) or ClampForever (false); false when unchanged.
        bool SetGradientLoop(bool loop);

        static vessa::Gradient DefaultGradient();
    };

    EffectRendererAnimation() = default;
    EffectRendererAnimation(const EffectRendererAnimation&) = default;

    void InitRenderAndMat();
    void Initialize();
    void ResetRenderer() { Initialize(); }
    void UpdateMaterial() override;
    void UpdateAnimation();
    // Every vertex colour of the mesh filter's mesh (its own copy) becomes `color`.
    void ChangMeshColor(const vessa::Color& color);

    std::vector<AnimationCurveInfo> curveInfoList;
    float delayTime = 0;
    float durationTime = 0.6f;
    float passTime = 0;
    vessa::Ref<vessa::Renderer> mRenderer;
    vessa::Ref<vessa::Material> mMaterial;
    vessa::Ref<vessa::MeshFilter> mMeshFilter;
    std::array<std::string, 4> propertyNames{"_Color", "_TintColor", "_EmisColor", "_MainTex"};
    std::string mColorName;
    vessa::MaterialPropertyBlock props;
    bool hasProps = false;
    vessa::Color mainColor{0, 0, 0, 0};
    vessa::Vector4 textureScale{0, 0, 0, 0};

    void OnEnable() override { Initialize(); }
    void LateUpdate() override;

private:
    bool ColorReady() const { return mRenderer && mMaterial && hasProps && colorId_ != 0; }
    float Increment(AnimationCurveInfo& e, int i, float x);
    void FadeOutTest(AnimationCurveInfo& e, float alpha, float previous);
    int colorId_ = 0;  // property id of mColorName; 0 while none is known
    bool hasMainTex_ = false;
    std::vector<vessa::Color> meshColors_;
};
