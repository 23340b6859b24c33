/*
 * Plays a set of curve entries against the time since the last reset. Awake captures the pose and
 * clones the entries; ResetAnimation restores that pose, finds the renderer and colour property
 * and has InitAnimation rewind the entries; Update adds up frame time and passes it to
 * UpdateAnimation. Transform entries apply only the change since their previous step, so several
 * entries on one object add up, while colour entries write absolute values. The animation ends
 * once no enabled entry is still running.
 */
#include "effects/NcCurveAnimation.h"

#include <algorithm>

#include "effects/EffectProps.h"
#include "engine//core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Plugin {

const std::array<std::string, 3> NcCurveAnimation::propertyNames{"_Color", "_TintColor", "_EmisColor"};

void NcCurveAnimation::Awake() {
    Transform* t = transform();
    oriPosition = t->localPosition();
    oriQuater = t->localRotation();
    oriScale = t->localScale();
    runCurveInfoList.clear();
    for (const NcInfoCurve& e : m_CurveInfoList) runCurveInfoList.push_back(e.GetClone());
    // Colour entries sort before Alpha ones, so an Alpha entry has the last word on the alpha
    // channel. The stable sort keeps list order within a kind, where a later colour entry
    // overwrites an earlier one.
    std::stable_sort(runCurveInfoList.begin(), runCurveInfoList.end(),
                     [](const NcInfoCurve& a, const NcInfoCurve& b) { return NcInfoCurve::Cmp(a, b) < 0; });
}

void NcCurveAnimation::ResetAnimation() {
    NcEffectAniBehaviour::ResetAnimation();
    Transform* t = transform();
    // The entries add increments to the current pose, so without this each enabling would start
    // from wherever the last run stopped.
    t->set_localPosition(oriPosition);
    t->set_localRotation(oriQuater);
    t->set_localScale(oriScale);
    fElapsedTime = 0;
    if (!m_render) InitMaterial(GetComponent<Renderer>());
    Renderer* r = m_render.Get();
    if (r && m_material) {
        hasProps_ = true;
        const bool ownBlock = r->HasPropertyBlock();
        if (ownBlock) r->GetPropertyBlock(props);
        // A name found here is kept, so later resets skip the search and reuse the id.
        if (m_ColorName.empty()) {
            m_ColorName = EffectProps::FindColorName(m_material.Get(), propertyNames);
            colorId_ = m_ColorName.empty() ? 0 : Shader::PropertyToID(m_ColorName);
            if (colorId_ != 0) {
                // Without a block on the renderer the start colour comes from the material and a
                // new block is attached; otherwise the block's values, loaded above, are the
                // source.
                if (!ownBlock) {
                    mainColor = m_material->GetColor(colorId_);
                    props.SetColor(colorId_, mainColor);
                    r->SetPropertyBlock(&props);
                } else {
                    mainColor = EffectProps::ReadColor(*r, props, colorId_);
                }
            }
        }
    }
    // Comes last because the start colours need the renderer, material and colour id found above.
    InitAnimation();
}

void NcCurveAnimation::InitAnimation() {
    m_fElapsedRate = 0;
    Renderer* r = m_render.Get();
    for (NcInfoCurve& e : runCurveInfoList) {
        if (!e.m_bEnabled) continue;
        e.m_playOver = false;
        switch (e.m_ApplyType) {
            case NcInfoCurve::APPLY_TYPE::POSITION:
            case NcInfoCurve::APPLY_TYPE::ROTATION:
                // Position and rotation curves give offsets from the start pose, so the previous
                // value starts at zero.
                e.m_fromValue = e.m_BeforeValue = Vector4();
                break;
            case NcInfoCurve::APPLY_TYPE::SCALE:
                // Scale curves work on absolute sizes, so the previous value starts at the
                // captured scale and the first step is only the difference from it.
                e.m_fromValue = e.m_BeforeValue = Vector4(oriScale.x, oriScale.y, oriScale.z, 0);
                break;
            case NcInfoCurve::APPLY_TYPE::MATERIAL_COLOR: {
                if (!ColorReady()) break;
                // The curve's starting colour is written at reset, so it shows during the delay as
                // well.
                const float p = e.m_AniCurve.Evaluate(0);
                Color c = e.m_FromColor;
                for (int i = 0; i < 4; ++i)
                    if (e.m_bApplyOption[size_t(i)])
                        c[i] = e.m_FromColor[i] + p * (e.m_ToColor[i] - e.m_FromColor[i]);
                mainColor = c;
                EffectProps::WriteColor(*r, props, colorId_, c);
                break;
            }
            case NcInfoCurve::APPLY_TYPE::Alpha: {
                if (!ColorReady()) break;
                const float p = e.m_AniCurve.Evaluate(0);
                r->GetPropertyBlock(props);
                Color c = EffectProps::ReadColor(*r, props, colorId_);
                c.a = e.m_FromColor.a + p * (e.m_ToColor.a - e.m_FromColor.a);
                EffectProps::WriteColor(*r, props, colorId_, c);
                break;
            }
        }
    }
}

void NcCurveAnimation::UpdateAnimation(float elapsed) {
    if (elapsed < m_fDelayTime) return;
    m_fElapsedRate = EffectProps::CurveTime(elapsed, m_fDelayTime, m_fDurationTime);
    // With nothing to play, the animation ends as soon as the delay is over.
    if (runCurveInfoList.empty()) {
        EndAnimation();
        return;
    }
    Renderer* r = m_render.Get();
    Transform* t = transform();
    // Stays false when every entry is disabled or played over, which ends the animation after the
    // loop.
    bool alive = false;
    for (NcInfoCurve& e : runCurveInfoList) {
        if (!e.m_bEnabled || e.m_playOver) continue;
        float p = e.m_AniCurve.Evaluate(m_fElapsedRate);
        using K = NcInfoCurve::APPLY_TYPE;
        if (e.m_ApplyType == K::MATERIAL_COLOR) {
            if (ColorReady()) {
                // Fetched again for each entry, so the colour read next includes what earlier
                // entries wrote this frame.
                r->GetPropertyBlock(props);
                Color c = EffectProps::ReadColor(*r, props, colorId_);
                // Channels not selected keep their current value. From 0.2 to 1.0 at a curve value
                // of 0.5, a selected channel becomes 0.6.
                for (int i = 0; i < 4; ++i)
                    if (e.m_bApplyOption[size_t(i)])
                        c[i] = e.m_FromColor[i] + p * (e.m_ToColor[i] - e.m_FromColor[i]);
                EffectProps::WriteColor(*r, props, colorId_, c);
            }
        } else {
            // A scale of zero leaves the curve value as it is instead of cancelling the animation.
            if (e.m_fValueScale != 0) p *= e.m_fValueScale;
            Vector3 step;
            for (int i = 0; i < 3; ++i) {
                if (!e.m_bApplyOption[size_t(i)]) continue;
                // Scale curves are relative to the start size: 0 keeps it and 1 doubles it. From a
                // start of 2, a value of 0.5 gives 3, so the first step is 1; if the value then
                // stays at 0.5, the next step is 0.
                float v = e.m_ApplyType == K::SCALE ? e.m_fromValue[i] * (p + 1) : p;
                step[i] = v - e.m_BeforeValue[i];
                e.m_BeforeValue[i] = v;
            }
            // The fourth option selects the space for position and rotation; scale is applied
            // locally whatever it says.
            const Space space = e.m_bApplyOption[3] ? Space::World : Space::Self;
            switch (e.m_ApplyType) {
                case K::POSITION:
                    t->Translate(step, space);
                    break;
                case K::ROTATION:
                    t->Rotate(step, space);
                    break;
                case K::SCALE:
                    t->set_localScale(t->localScale() + step);
                    break;
                case K::Alpha:
                    if (ColorReady()) {
                        r->GetPropertyBlock(props);
                        Color c = EffectProps::ReadColor(*r, props, colorId_);
                        c.a = e.m_FromColor.a + p * (e.m_ToColor.a - e.m_FromColor.a);
                        EffectProps::WriteColor(*r, props, colorId_, c);
                    }
                    break;
                case K::MATERIAL_COLOR:
                    break;
            }
        }
        // Curve entries end only on ClampForever (Once keeps them running).
        if (EffectProps::PastLastKey(e.m_AniCurve, m_fElapsedRate) &&
            e.m_AniCurve.postWrapMode == WrapMode::ClampForever) {
            // Set after the value was applied, so the entry comes to rest on this last step.
            e.m_playOver = true;
        } else {
            alive = true;
        }
    }
    if (!alive) EndAnimation();
}

void NcCurveAnimation::Update() {
    // Time is not counted while paused, so a resumed animation goes on from where it stopped.
    if (!IsStepping()) return;
    fElapsedTime += Time::deltaTime();
    UpdateAnimation(fElapsedTime);
}

}  // namespace Game::Plugin
