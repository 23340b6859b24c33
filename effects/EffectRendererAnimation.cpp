/*
 * Plays curve-driven colour, mesh colour and texture offset changes on one renderer. Initialize
 * binds the renderer and material through InitRenderAndMat, rewinds the clock and puts entries at
 * their start; LateUpdate then advances passTime and UpdateAnimation applies the entries in list
 * order. Colour entries add the change since lastVector to the colour they read, while texture and
 * mesh entries write absolute values. The entries share props, colorId_ and textureScale, so
 * Initialize has to run before the first UpdateAnimation.
 */
#include "effects/EffectRendererAnimation.h"

#include <algorithm>
#include <cmath>

#include "effects/EffectProps.h"
#include "engine//assets/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace {
int MainTexSt() {
    static const int id = Shader::PropertyToID("_MainTex_ST");
    return id;
}
int MainTex() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}
Vector4 ToVector(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ClampedColorLerp(const Vector4& a, const Vector4& b, float p) {
    Vector4 v = Vector4::Lerp(a, b, p);
    return {v.x, v.y, v.z, v.w};
}
// Only these two wraps let an entry finish; under Loop the curve comes back, so the entry must
// keep running.
bool EndsColor(WrapMode m) {
    return m == WrapMode::Once || m == WrapMode::ClampForever;
}
}  // namespace

// ---- AnimationCurveInfo ----

Gradient EffectRendererAnimation::AnimationCurveInfo::DefaultGradient() {
    // White throughout with alpha rising from 0 to 1, so the rising curve of the TEXTURECOLOR_NEW
    // preset makes a fade-in.
    Gradient g;
    g.SetKeys({GradientColorKey(Color::white(), 0), GradientColorKey(Color::white(), 1)},
              {GradientAlphaKey(0, 0), GradientAlphaKey(1, 1)});
    return g;
}

EffectRendererAnimation::AnimationCurveInfo::AnimationCurveInfo() {
    // mAnimationType starts as NONE, so the kind differs here and the preset is applied; with
    // TEXTURECOLOR_NEW as the member's default this call would return early.
    SetAnimationType(AnimationType::TEXTURECOLOR_NEW);
}

EffectRendererAnimation::AnimationCurveInfo::AnimationCurveInfo(EffectRendererAnimation* o,
                                                                AnimationType kind)
    : mAnimationType(kind), owner(o) {}

bool EffectRendererAnimation::AnimationCurveInfo::SetAnimationType(AnimationType kind) {
    if (kind == mAnimationType) return false;
    mAnimationType = kind;
    auto fall = [] { return AnimationCurve({Keyframe(0, 1, -1, -1), Keyframe(1, 0, -1, -1)}); };
    switch (kind) {
        case AnimationType::TEXTURECOLOR:
            // Alpha only. With the vectors set below, alpha is 0 + (1 - 0) * p, so it follows the
            // curve from 1 down to 0.
            includeList = {false, false, false, true};
            animationCurve = fall();
            animationCurve.preWrapMode = animationCurve.postWrapMode = WrapMode::ClampForever;
            break;
        case AnimationType::TEXTUREUV:
            includeList = {false, false, true, false};
            animationCurve = fall();
            animationCurve.preWrapMode = animationCurve.postWrapMode = WrapMode::Loop;
            break;
        case AnimationType::TEXTURECOLOR_NEW:
            includeList = {true, true, true, true};
            // Reset together with the curve, whose last key has to sit at gradientDuration.
            gradientDuration = 1;
            animationCurve = AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)});
            animationCurve.preWrapMode = animationCurve.postWrapMode =
                isGradientLoop ? WrapMode::Loop : WrapMode::ClampForever;
            break;
        default:
            return true;  // no preset: vectors unchanged too
    }
    startVector = {1, 1, 0, 0};
    endVector = {1, 1, 1, 1};
    return true;
}

bool EffectRendererAnimation::AnimationCurveInfo::SetGradientDuration(float d) {
    // !(d > 0) also turns away NaN, which a test for d <= 0 would let through.
    if (!(d > 0) || !std::isfinite(d) || d == gradientDuration) return false;
    gradientDuration = d;
    // For d = 2 the slope is 0.5 and the gradient's middle is reached at time 1. That is curve
    // time: with durationTime 0.6 the gradient ends 1.2 seconds after the delay.
    float s = 1 / d;
    WrapMode w = isGradientLoop ? WrapMode::Loop : WrapMode::ClampForever;
    animationCurve = AnimationCurve({Keyframe(0, 0, s, s), Keyframe(d, 1, s, s)});
    animationCurve.preWrapMode = animationCurve.postWrapMode = w;
    return true;
}

bool EffectRendererAnimation::AnimationCurveInfo::SetGradientLoop(bool loop) {
    if (loop == isGradientLoop) return false;
    isGradientLoop = loop;
    animationCurve.preWrapMode = animationCurve.postWrapMode = loop ? WrapMode::Loop : WrapMode::ClampForever;
    return true;
}

// ---- the component ----

void EffectRendererAnimation::InitRenderAndMat() {
    // Skipped while both references hold, so a later enable keeps the colour id and block already
    // set up.
    if (!mRenderer || !mMaterial) {
        if (Renderer* r = GetComponent<Renderer>()) {
            mRenderer = r;
            mMaterial = r->sharedMaterial();
            hasProps = true;
            const bool ownBlock = r->HasPropertyBlock();
            if (ownBlock) r->GetPropertyBlock(props);
            bool foundNow = false;
            if (mColorName.empty()) {
                // The first match in propertyNames wins. A name is found only when there is a
                // material, which is why mMaterial is dereferenced without a test below.
                mColorName = EffectProps::FindColorName(mMaterial.Get(), propertyNames);
                colorId_ = mColorName.empty() ? 0 : Shader::PropertyToID(mColorName);
                foundNow = colorId_ != 0;
            }
            if (foundNow) {
                if (ownBlock) {
                    mainColor = EffectProps::ReadColor(*r, props, colorId_);
                } else {
                    mainColor = mMaterial->GetColor(colorId_);
                    // Seeds the block with the material's colour, because later steps read their
                    // base colour from the block, not from the material.
                    props.SetColor(colorId_, mainColor);
                    r->SetPropertyBlock(&props);
                }
            }
            hasMainTex_ = mMaterial && mMaterial->HasProperty(MainTex());
            if (hasMainTex_) {
                if (ownBlock) {
                    r->GetPropertyBlock(props);
                    textureScale = props.GetVector(MainTexSt());
                } else {
                    Vector2 s = mMaterial->mainTextureScale(), o = mMaterial->mainTextureOffset();
                    textureScale = {s.x, s.y, o.x, o.y};
                    props.SetVector(MainTexSt(), textureScale);
                }
                r->SetPropertyBlock(&props);
            }
        }
    }
    // FadeOutTest may have disabled the renderer in the last run.
    if (Renderer* r = mRenderer.Get()) r->set_enabled(true);
    if (!mMeshFilter) mMeshFilter = GetComponent<MeshFilter>();
}

void EffectRendererAnimation::Initialize() {
    InitRenderAndMat();
    passTime = 0;
    Renderer* r = mRenderer.Get();
    for (AnimationCurveInfo& e : curveInfoList) {
        e.isOver = false;
        if (!e.owner) e.owner = this;
        switch (e.mAnimationType) {
            case AnimationType::TEXTURECOLOR:
            case AnimationType::TEXTURECOLOR_NEW: {
                if (!ColorReady()) break;
                r->GetPropertyBlock(props);
                Color c;
                if (e.mAnimationType == AnimationType::TEXTURECOLOR) {
                    c = props.GetColor(colorId_);
                } else {
                    c = EffectProps::ReadColor(*r, props, colorId_);
                    e.startVector = ToVector(e.colorGradient.Evaluate(e.animationCurve.Evaluate(0)));
                }
                for (int i = 0; i < 4; ++i)
                    if (e.includeList[size_t(i)]) c[i] = std::max(e.startVector[i], 0.0f);
                EffectProps::WriteColor(*r, props, colorId_, c);
                // The start is now in the colour, so the first increment is measured from it.
                e.lastVector = e.startVector;
                break;
            }
            case AnimationType::MESHCOLOR:
                ChangMeshColor(ClampedColorLerp(e.startVector, e.endVector, e.animationCurve.Evaluate(0)));
                break;
            case AnimationType::TEXTUREUV:
                if (!ColorReady() || !hasMainTex_) break;
                r->GetPropertyBlock(props);
                // The whole vector is written, whatever includeList says; this fixes the scale,
                // since later steps change only the offsets.
                props.SetVector(MainTexSt(), e.startVector);
                textureScale = e.startVector;
                r->SetPropertyBlock(&props);
                break;
            case AnimationType::NONE:
                break;
        }
    }
}

void EffectRendererAnimation::UpdateMaterial() {
    if (Renderer* r = mRenderer.Get()) {
        // Picks up a replaced shared material; texture entries then run only if the new one has
        // _MainTex.
        mMaterial = r->sharedMaterial();
        hasMainTex_ = mMaterial && mMaterial->HasProperty(MainTex());
    }
}

float EffectRendererAnimation::Increment(AnimationCurveInfo& e, int i, float x) {
    if (!e.includeList[size_t(i)]) return 0;
    float d = x - e.lastVector[i];
    e.lastVector[i] = x;
    return d;
}

void EffectRendererAnimation::FadeOutTest(AnimationCurveInfo& e, float alpha, float previous) {
    // Alpha must have fallen in this step, so a fade-in that begins at alpha 0 does not hide the
    // renderer: 0 is not less than 0. A looping curve does not hide it either, as its alpha comes
    // back.
    if (std::fabs(alpha) <= 0.0001f && alpha < previous && EndsColor(e.animationCurve.postWrapMode)) {
        if (Renderer* r = mRenderer.Get()) r->set_enabled(false);
        e.isOver = true;
    }
}

void EffectRendererAnimation::UpdateAnimation() {
    if (passTime < delayTime) return;
    const float t = EffectProps::CurveTime(passTime, delayTime, durationTime);
    Renderer* r = mRenderer.Get();
    for (AnimationCurveInfo& e : curveInfoList) {
        if (e.isOver || e.mAnimationType == AnimationType::NONE) continue;
        const float p = e.animationCurve.Evaluate(t);
        switch (e.mAnimationType) {
            case AnimationType::TEXTURECOLOR:
            case AnimationType::TEXTURECOLOR_NEW: {
                if (!ColorReady()) break;
                Vector4 target;
                if (e.mAnimationType == AnimationType::TEXTURECOLOR) {
                    // No clamp here: a curve value of 1.2 goes 20% of the range past endVector.
                    target = e.startVector + (e.endVector - e.startVector) * p;
                } else {
                    target = ToVector(e.colorGradient.Evaluate(p));
                }
                r->GetPropertyBlock(props);
                Color c = e.mAnimationType == AnimationType::TEXTURECOLOR
                              ? props.GetColor(colorId_)
                              : EffectProps::ReadColor(*r, props, colorId_);
                const float previous = c.a;
                for (int i = 0; i < 4; ++i) {
                    c[i] += Increment(e, i, target[i]);
                    if (c[i] < 0) c[i] = 0;
                }
                EffectProps::WriteColor(*r, props, colorId_, c);
                FadeOutTest(e, c.a, previous);
                break;
            }
            case AnimationType::MESHCOLOR:
                ChangMeshColor(ClampedColorLerp(e.startVector, e.endVector, p));
                break;
            case AnimationType::TEXTUREUV: {
                if (!r || !mMaterial || !hasMainTex_ || !hasProps) break;
                Vector4 v = Vector4::Lerp(e.startVector, e.endVector, p);
                r->GetPropertyBlock(props);
                // An excluded offset keeps the value in textureScale, so one entry for x and
                // another for y combine.
                float ox = e.includeList[2] ? v.z : textureScale.z;
                float oy = e.includeList[3] ? v.w : textureScale.w;
                textureScale = {textureScale.x, textureScale.y, ox, oy};
                props.SetVector(MainTexSt(), textureScale);
                r->SetPropertyBlock(&props);
                break;
            }
            case AnimationType::NONE:
                break;
        }
        // A break above leaves only the switch, so this test also runs for an entry that had
        // nothing to draw on. The final value has been applied by now; time must be strictly past
        // the last key, and an empty curve never ends here.
        if (!e.isOver && EffectProps::PastLastKey(e.animationCurve, t) &&
            EndsColor(e.animationCurve.postWrapMode))
            e.isOver = true;
    }
}

void EffectRendererAnimation::ChangMeshColor(const Color& color) {
    MeshFilter* f = mMeshFilter.Get();
    if (!f || !f->sharedMesh()) return;
    Mesh* mesh = f->mesh();
    // A mesh without vertex colours is left as it is. meshColors_ is a member so that its storage
    // can be reused between frames.
    if (!mesh || mesh->colors().empty()) return;
    meshColors_.assign(mesh->colors().size(), color);
    mesh->set_colors(meshColors_);
}

void EffectRendererAnimation::LateUpdate() {
    passTime += Time::deltaTime();
    UpdateAnimation();
}
