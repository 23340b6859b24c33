/*
 * Announces the effect components to the type registry, their template members to the field
 * registry, and one class to Lua. RegisterEffects is the full entry: it calls RegisterEffectTypes,
 * which registers the types and then runs the three field functions, and afterwards adds the Lua
 * binding. RegisterEffectTypes needs no Lua registry and can be called alone. A new component
 * needs a type line there and a field line for each member a template should set.
 */
#include "effects/EffectsRegistration.h"

#include "effects/EffectDelay.h"
#include "effects/EffectRendererAnimation.h"
#include "effects/EffectTrailAdapt.h"
#include "effects/EffectTrailClear.h"
#include "effects/EffectTransformAnimation.h"
#include "effects/LineRebdererAni.h"
#include "effects/NcBillboard.h"
#include "effects/NcCurveAnimation.h"
#include "effects/NcEffectDelayHide.h"
#include "effects/NcEffectDelayShow.h"
#include "effects/NcEffectQualityControl.h"
#include "effects/NcMaterial.h"
#include "effects/NcMovePosition.h"
#include "effects/NcMoveToTarget.h"
#include "effects/NcRotation.h"
#include "effects/NcRotationSpeed.h"
#include "effects/NcShaderUVReset.h"
#include "effects/NcSpriteAnimation.h"
#include "effects/NcUvAnimation.h"
#include "effects/ZtRendererQueue.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"
#include "lua/Binding.h"

using namespace Game::Plugin;
using vessa::FieldRegistry;
using vessa::RecordFields;
using vessa::TypeRegistry;

// A template field named as the member.
#define EFFECT_FIELD(T, m) FieldRegistry::Register<T>(#m, &T::m)
// The same for a struct held inside a component, such as a list entry. #m turns the member's name
// into the registered text, so renaming a member renames its field as well.
#define EFFECT_RECORD(T, m) RecordFields<T>::Register(#m, &T::m)

namespace {

void RegisterAnimationFields() {
    using D = EffectDelay::DelayData;
    EFFECT_RECORD(D, Target);
    EFFECT_RECORD(D, DelayToActive);
    EFFECT_RECORD(D, IsOver);
    EFFECT_RECORD(D, DelayTime);
    EFFECT_RECORD(D, LifeTime);
    EFFECT_FIELD(EffectDelay, targetList);
    EFFECT_FIELD(EffectDelay, passTime);

    using RI = EffectRendererAnimation::AnimationCurveInfo;
    EFFECT_RECORD(RI, animationCurve);
    EFFECT_RECORD(RI, colorGradient);
    EFFECT_RECORD(RI, isGradientLoop);
    EFFECT_RECORD(RI, gradientDuration);
    EFFECT_RECORD(RI, mAnimationType);
    EFFECT_RECORD(RI, includeList);
    EFFECT_RECORD(RI, startVector);
    EFFECT_RECORD(RI, lastVector);
    EFFECT_RECORD(RI, endVector);
    EFFECT_RECORD(RI, isOver);
    EFFECT_RECORD(RI, owner);
    using R = EffectRendererAnimation;
    // props and hasProps have no field: InitRenderAndMat sets them while binding the renderer.
    // colorId_ and hasMainTex_ are private, so &T::m could not name them here.
    EFFECT_FIELD(R, curveInfoList);
    EFFECT_FIELD(R, delayTime);
    EFFECT_FIELD(R, durationTime);
    // Initialize puts this back to 0 and clears isOver in the entries, so an enabled component
    // starts afresh whatever a template holds.
    EFFECT_FIELD(R, passTime);
    EFFECT_FIELD(R, mRenderer);
    EFFECT_FIELD(R, mMaterial);
    EFFECT_FIELD(R, mMeshFilter);
    EFFECT_FIELD(R, propertyNames);
    EFFECT_FIELD(R, mColorName);
    EFFECT_FIELD(R, mainColor);
    EFFECT_FIELD(R, textureScale);

    using TI = EffectTransformAnimation::AnimationCurveInfo;
    EFFECT_RECORD(TI, isEnable);
    EFFECT_RECORD(TI, animationCurve);
    EFFECT_RECORD(TI, mAnimationType);
    EFFECT_RECORD(TI, includeList);
    EFFECT_RECORD(TI, changeScale);
    // Initialize overwrites startVector and lastVector of enabled entries: zero for position and
    // rotation, the current local scale for scale.
    EFFECT_RECORD(TI, startVector);
    EFFECT_RECORD(TI, lastVector);
    EFFECT_RECORD(TI, isOver);
    EFFECT_RECORD(TI, owner);
    using T = EffectTransformAnimation;
    // goStartPos, goStartRotate and goStartScale have no field, since Awake captures them from the
    // object.
    EFFECT_FIELD(T, curveInfoList);
    EFFECT_FIELD(T, delayTime);
    EFFECT_FIELD(T, durationTime);
    EFFECT_FIELD(T, passTime);

    // Start replaces initTime with the trail's own time when there is a TrailRenderer. The
    // measuring state, such as frame and passTime, stays unregistered.
    EFFECT_FIELD(EffectTrailAdapt, initTime);
    EFFECT_FIELD(EffectTrailAdapt, minTime);
    EFFECT_FIELD(EffectTrailAdapt, ownerNormalSpeed);
}

void RegisterBehaviourFields() {
    // NcInfoCurve, like EffectCtrl below, is registered as a record, so it has no type line in
    // RegisterEffectTypes.
    EFFECT_RECORD(NcInfoCurve, m_bEnabled);
    EFFECT_RECORD(NcInfoCurve, m_AniCurve);
    EFFECT_RECORD(NcInfoCurve, m_ApplyType);
    EFFECT_RECORD(NcInfoCurve, m_bApplyOption);
    EFFECT_RECORD(NcInfoCurve, m_fValueScale);
    EFFECT_RECORD(NcInfoCurve, m_FromColor);
    EFFECT_RECORD(NcInfoCurve, m_ToColor);
    EFFECT_FIELD(NcCurveAnimation, m_CurveInfoList);
    EFFECT_FIELD(NcCurveAnimation, m_fDelayTime);
    EFFECT_FIELD(NcCurveAnimation, m_fDurationTime);

    using S = NcSpriteAnimation;
    EFFECT_FIELD(S, m_playMode);
    EFFECT_FIELD(S, m_delayTime);
    EFFECT_FIELD(S, m_xTile);
    EFFECT_FIELD(S, m_yTile);
    EFFECT_FIELD(S, m_fps);
    EFFECT_FIELD(S, m_startFrame);
    EFFECT_FIELD(S, m_curveMove);
    EFFECT_FIELD(S, m_AniCurve);
    EFFECT_FIELD(S, m_isLoop);

    using U = NcUvAnimation;
    EFFECT_FIELD(U, m_xScrollSpeed);
    EFFECT_FIELD(U, m_yScrollSpeed);
    EFFECT_FIELD(U, xCurveMove);
    EFFECT_FIELD(U, yCurveMove);
    EFFECT_FIELD(U, xCurveAni);
    EFFECT_FIELD(U, yCurveAni);
    EFFECT_FIELD(U, m_TilingX);
    EFFECT_FIELD(U, m_TilingY);
    EFFECT_FIELD(U, m_OffsetX);
    EFFECT_FIELD(U, m_OffsetY);
    EFFECT_FIELD(U, m_delayTime);
    EFFECT_FIELD(U, m_duration);
    EFFECT_FIELD(U, m_isLoop);

    EFFECT_FIELD(NcShaderUVReset, delay);
    EFFECT_FIELD(NcShaderUVReset, duration);

    using M = NcMaterial;
    EFFECT_FIELD(M, m_fDelayTime);
    EFFECT_FIELD(M, m_fDurationTime);
    EFFECT_FIELD(M, m_render);
    EFFECT_FIELD(M, m_ColorName);
    EFFECT_FIELD(M, m_addMaterial);
    EFFECT_FIELD(M, yCurveAni);
    EFFECT_FIELD(M, m_instanceAddMaterial);

    EFFECT_FIELD(ZtRendererQueue, renderQueue);

    EFFECT_RECORD(EffectCtrl, effectObj);
    EFFECT_RECORD(EffectCtrl, time);
    // The field is registered on NcEffectDelaySwitch, which has no type line in
    // RegisterEffectTypes; NcEffectDelayShow and NcEffectDelayHide have type lines there but no
    // field lines of their own.
    EFFECT_FIELD(NcEffectDelaySwitch, effectCtrls);

    using Q = NcEffectQualityControl;
    // These four members are also bound to Lua in RegisterEffects under literal names, so renaming
    // a member changes the template field but not the Lua name.
    EFFECT_FIELD(Q, quality);
    EFFECT_FIELD(Q, useSelfQuality);
    EFFECT_FIELD(Q, minEffect);
    EFFECT_FIELD(Q, maxEffect);
}

void RegisterMotionFields() {
    using P = NcMovePosition;
    EFFECT_FIELD(P, moveSpeedX);
    EFFECT_FIELD(P, moveSpeedY);
    EFFECT_FIELD(P, moveSpeedZ);
    EFFECT_FIELD(P, delay);
    EFFECT_FIELD(P, distance);
    EFFECT_FIELD(P, bSelf);

    using T = NcMoveToTarget;
    // T is NcMoveToTarget in this function but EffectTransformAnimation in
    // RegisterAnimationFields. The aliases are local, so a line moved between the functions would
    // register on another class or fail to compile.
    EFFECT_FIELD(T, delay);
    EFFECT_FIELD(T, duration);
    EFFECT_FIELD(T, target);
    EFFECT_FIELD(T, m_AniCurve);
    EFFECT_FIELD(T, bWorld);

    EFFECT_FIELD(NcRotation, m_delay);
    EFFECT_FIELD(NcRotation, m_bWorldSpace);
    EFFECT_FIELD(NcRotation, m_vRotationValue);
    EFFECT_FIELD(NcRotation, defaultWorld);

    using RS = NcRotationSpeed;
    EFFECT_FIELD(RS, m_delay);
    EFFECT_FIELD(RS, addSpeedTime);
    EFFECT_FIELD(RS, bLoop);
    EFFECT_FIELD(RS, bPingPong);
    EFFECT_FIELD(RS, m_bWorldSpace);
    EFFECT_FIELD(RS, startRotationValue);
    EFFECT_FIELD(RS, endRotationValue);

    using B = NcBillboard;
    EFFECT_FIELD(B, m_bCameraLookAt);
    EFFECT_FIELD(B, m_bFixedObjectUp);
    EFFECT_FIELD(B, m_bFixedStand);
    EFFECT_FIELD(B, m_FrontAxis);
    // The spelling is part of the registered name, so changing it in the class would change the
    // field that templates refer to.
    EFFECT_FIELD(B, m_RatationMode);
    EFFECT_FIELD(B, m_RatationAxis);
    EFFECT_FIELD(B, m_fRotationValue);
    EFFECT_FIELD(B, m_fTotalRotationValue);

    using L = LineRebdererAni;
    EFFECT_FIELD(L, lengthOfLineRenderer);
    EFFECT_FIELD(L, DingDian);
    EFFECT_FIELD(L, SuiJi);
    EFFECT_FIELD(L, PingPong);
    EFFECT_FIELD(L, GenSuiSpeed);
    EFFECT_FIELD(L, RaoDongSpeed);
    EFFECT_FIELD(L, Follow);
    EFFECT_FIELD(L, DingDianJuli);
}

}  // namespace

// RegisterEffects calls this itself; calling both would run each registration twice.
void RegisterEffectTypes() {
    TypeRegistry::Register<NcEffectBehaviour>();
    TypeRegistry::Register<EffectDelay>();
    TypeRegistry::Register<EffectRendererAnimation>();
    TypeRegistry::Register<EffectTransformAnimation>();
    TypeRegistry::Register<EffectTrailAdapt>();
    // No field lines go with this type: its one list, trailRenders, is filled in Awake.
    TypeRegistry::Register<EffectTrailClear>();
    TypeRegistry::Register<NcCurveAnimation>();
    TypeRegistry::Register<NcSpriteAnimation>();
    TypeRegistry::Register<NcUvAnimation>();
    TypeRegistry::Register<NcShaderUVReset>();
    TypeRegistry::Register<NcMaterial>();
    TypeRegistry::Register<ZtRendererQueue>();
    TypeRegistry::Register<NcEffectDelayShow>();
    TypeRegistry::Register<NcEffectDelayHide>();
    TypeRegistry::Register<NcEffectQualityControl>();
    TypeRegistry::Register<NcMovePosition>();
    TypeRegistry::Register<NcMoveToTarget>();
    TypeRegistry::Register<NcRotation>();
    TypeRegistry::Register<NcRotationSpeed>();
    TypeRegistry::Register<NcBillboard>();
    TypeRegistry::Register<LineRebdererAni>();
    RegisterAnimationFields();
    RegisterBehaviourFields();
    RegisterMotionFields();
}

void RegisterEffects(lua::Registry& reg) {
    RegisterEffectTypes();
    using Q = NcEffectQualityControl;
    using vessa::GameObject;
    // The plain fields are given as member pointers with no call to UpdateQuality attached;
    // scripts get UpdateQuality and UpdateAll as separate calls. minEffect and maxEffect use
    // lambdas because each member is a holder: Get() hands Lua the GameObject pointer, and
    // assignment stores a new one. The class name is a literal that scripts see and does not
    // follow a rename in C++.
    reg.Class<Q>("Game.Plugin.NcEffectQualityControl")
        .StaticField("defaultQuality", &Q::defaultQuality)
        .StaticField("isControlAll", &Q::isControlAll)
        .Field("quality", &Q::quality)
        .Field("useSelfQuality", &Q::useSelfQuality)
        .Property(
            "minEffect", [](const Q& q) { return q.minEffect.Get(); },
            [](Q& q, GameObject* go) { q.minEffect = go; })
        .Property(
            "maxEffect", [](const Q& q) { return q.maxEffect.Get(); },
            [](Q& q, GameObject* go) { q.maxEffect = go; })
        .Method("UpdateQuality", &Q::UpdateQuality)
        .StaticMethod("UpdateAll", &Q::UpdateAll);
}
