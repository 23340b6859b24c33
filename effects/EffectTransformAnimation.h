// EffectTransformAnimation: moves, turns or scales its object along curves from the time it is
// enabled, starting each time from the local pose captured when the component was created. Only
// increments are added to the pose, so another component's change to it is kept.
#pragma once

#include <array>
#include <vector>

#include "effects/EffectBaseBehaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class EffectTransformAnimation : public EffectBaseBehaviour {
    VESSA_OBJECT(EffectTransformAnimation, EffectBaseBehaviour)
public:
    enum class AnimationType : int { NONE = 0, POSITION = 1, ROTATION = 2, SCALE = 3 };

    struct AnimationCurveInfo {
        using TemplateRecord = void;
        bool isEnable = true;
        vessa::AnimationCurve animationCurve;
        AnimationType mAnimationType = AnimationType::POSITION;
        // x, y, z animated; the fourth: position and rotation in world space.
        std::array<bool, 4> includeList{true, false, false, false};
        float changeScale = 1;
        vessa::Vector3 startVector;
        vessa::Vector3 lastVector;
        bool isOver = false;
        vessa::Ref<EffectTransformAnimation> owner;

        bool Enable() const { return isEnable; }
        void set_Enable(bool on) { isEnable = on; }
        bool SetAnimationType(AnimationType kind) {
            if (kind == mAnimationType) return false;
            mAnimationType = kind;
            return true;
        }
        // Same enable flag, curve (keys and wraps), kind, options, start and last vectors and owner;
        // changeScale and isOver keep their defaults.
        AnimationCurveInfo Clone() const;
    };

    EffectTransformAnimation() = default;
    EffectTransformAnimation(const EffectTransformAnimation&) = default;

    void ResetTransform();
    void Initialize();
    void UpdateAnimation();

    std::vector<AnimationCurveInfo> curveInfoList;
    float delayTime = 0;
    float durationTime = 0.6f;
    float passTime = 0;
    vessa::Vector3 goStartPos;
    vessa::Quaternion goStartRotate = vessa::Quaternion::identity();
    vessa::Vector3 goStartScale = vessa::Vector3::one();

    void Awake() override;
    void OnEnable() override { ResetTransform(); }
    void Update() override;

private:
    float Delta(AnimationCurveInfo& e, int i, float p);
};
