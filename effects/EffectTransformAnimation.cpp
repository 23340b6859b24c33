/*
 * Adds curve-driven steps to a transform's position, rotation or scale. Awake stores the local
 * pose, each enable restores it and rewinds the entries through ResetTransform and Initialize, and
 * Update advances passTime and applies the entries in list order. lastVector links the steps: it
 * holds the value an entry last reached, so Delta can return only the difference.
 */
#include "effects/EffectTransformAnimation.h"

#include "effects/EffectProps.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

using namespace vessa;

EffectTransformAnimation::AnimationCurveInfo EffectTransformAnimation::AnimationCurveInfo::Clone() const {
    AnimationCurveInfo c;
    c.isEnable = isEnable;
    c.animationCurve = animationCurve;
    c.mAnimationType = mAnimationType;
    c.includeList = includeList;
    c.startVector = startVector;
    c.lastVector = lastVector;
    c.owner = owner;
    return c;
}

// Must run before the first ResetTransform, which would otherwise apply the members' defaults,
// such as identity rotation and scale one.
void EffectTransformAnimation::Awake() {
    Transform* t = transform();
    goStartPos = t->localPosition();
    goStartRotate = t->localRotation();
    goStartScale = t->localScale();
    passTime = 0;
}

void EffectTransformAnimation::ResetTransform() {
    passTime = 0;
    Transform* t = transform();
    t->set_localPosition(goStartPos);
    t->set_localRotation(goStartRotate);
    t->set_localScale(goStartScale);
    // Comes after the pose is restored, because scale entries take their start from the current
    // localScale.
    Initialize();
}

void EffectTransformAnimation::Initialize() {
    passTime = 0;
    for (AnimationCurveInfo& e : curveInfoList) {
        if (!e.isEnable) continue;
        if (!e.owner) e.owner = this;
        e.isOver = false;
        switch (e.mAnimationType) {
            case AnimationType::POSITION:
            case AnimationType::ROTATION:
                e.startVector = e.lastVector = Vector3::zero();
                break;
            case AnimationType::SCALE:
                e.startVector = e.lastVector = transform()->localScale();
                break;
            case AnimationType::NONE:
                break;
        }
    }
}

float EffectTransformAnimation::Delta(AnimationCurveInfo& e, int i, float p) {
    if (!e.includeList[size_t(i)]) return 0;
    // Scale is relative to the start, so curve value 0 leaves it alone. With start 2, changeScale
    // 0.5 and p 1 the target is 3; from lastVector 2 the step is 1.
    float v = e.mAnimationType == AnimationType::SCALE ? e.startVector[i] * (e.changeScale * p + 1)
                                                       : e.changeScale * p;
    float d = v - e.lastVector[i];
    e.lastVector[i] = v;
    return d;
}

void EffectTransformAnimation::UpdateAnimation() {
    if (passTime < delayTime) return;
    const float t = EffectProps::CurveTime(passTime, delayTime, durationTime);
    Transform* tr = transform();
    for (AnimationCurveInfo& e : curveInfoList) {
        if (!e.isEnable || e.isOver || e.mAnimationType == AnimationType::NONE) continue;
        const float p = e.animationCurve.Evaluate(t);
        // Each call touches only its own component, so the unspecified evaluation order of the
        // arguments has no effect.
        Vector3 d(Delta(e, 0, p), Delta(e, 1, p), Delta(e, 2, p));
        const bool world = e.includeList[3];
        switch (e.mAnimationType) {
            case AnimationType::POSITION:
                if (world) {
                    tr->set_position(tr->position() + d);
                } else {
                    tr->set_localPosition(tr->localPosition() + d);
                }
                break;
            case AnimationType::ROTATION:
                if (world) {
                    tr->set_rotation(tr->rotation() * Quaternion::Euler(d));
                } else {
                    tr->set_localRotation(tr->localRotation() * Quaternion::Euler(d));
                }
                break;
            case AnimationType::SCALE:
                // includeList[3] plays no part for scale.
                tr->set_localScale(tr->localScale() + d);
                break;
            case AnimationType::NONE:
                break;
        }
        // Transform entries end only on Once; ClampForever keeps holding the end value.
        if (EffectProps::PastLastKey(e.animationCurve, t) && e.animationCurve.postWrapMode == WrapMode::Once)
            e.isOver = true;
    }
}

void EffectTransformAnimation::Update() {
    passTime += Time::deltaTime();
    UpdateAnimation();
}
