#include "effects/NcUvAnimation.h"

#include "engine//math/Mathf.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Plugin {

namespace {
int MainTexSt() {
    static const int id = Shader::PropertyToID("_MainTex_ST");
    return id;
}
}  // namespace

void NcUvAnimation::ResetAnimation() {
    m_timeCount = m_ElapsedTime = 0;
    hasMainTextureProperty = false;
    NcEffectAniBehaviour::ResetAnimation();
    m_runOffset = Vector2(m_OffsetX, m_OffsetY);
    if (!m_render) InitMaterial(GetComponent<Renderer>());
    Renderer* r = m_render.Get();
    if (!r || !m_material) {
        EndAnimation();
        return;
    }
    if (!m_material->HasProperty("_MainTex")) return;  // keeps running without writing
    hasMainTextureProperty = true;
    if (!propsMade_) {
        propsMade_ = true;
        Vector2 o = m_material->mainTextureOffset();
        textureScale.z = o.x;
        textureScale.w = o.y;
    }
    if (r->HasPropertyBlock()) r->GetPropertyBlock(props);
    textureScale.x = m_TilingX;
    textureScale.y = m_TilingY;
    props.SetVector(MainTexSt(), textureScale);
    r->SetPropertyBlock(&props);
}

void NcUvAnimation::UpdateAnimation(float t) {
    if (!m_material) return;
    // A cycle of no length reads the speed curves at their end (0 / 0 would make the offset NaN).
    const float u = m_duration > 0 ? Mathf::Clamp01(t / m_duration) : 1.0f;
    const float dt = Time::deltaTime();
    float xs = m_xScrollSpeed * (xCurveMove ? xCurveAni.Evaluate(u) : 1.0f);
    float ys = m_yScrollSpeed * (yCurveMove ? yCurveAni.Evaluate(u) : 1.0f);
    m_runOffset.x += xs * dt;
    m_runOffset.y += ys * dt;
    Renderer* r = m_render.Get();
    if (hasMainTextureProperty && r) {
        textureScale.z = m_runOffset.x;
        textureScale.w = m_runOffset.y;
        r->GetPropertyBlock(props);
        props.SetVector(MainTexSt(), textureScale);
        r->SetPropertyBlock(&props);
    }
}

void NcUvAnimation::Update() {
    if (!IsStepping()) return;
    m_timeCount += Time::deltaTime();
    if (m_timeCount < m_delayTime) return;
    m_ElapsedTime = m_timeCount - m_delayTime;
    UpdateAnimation(m_ElapsedTime);
    if (m_ElapsedTime >= m_duration) {
        if (!m_isLoop) {
            EndAnimation();
        } else {
            m_timeCount = m_delayTime > 0 ? m_delayTime : 0;
        }
    }
}

}  // namespace Game::Plugin
