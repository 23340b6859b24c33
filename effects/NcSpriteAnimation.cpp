#include "effects/NcSpriteAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine//math/Mathf.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Plugin {

namespace {
int MainTex() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}
int MainTexSt() {
    static const int id = Shader::PropertyToID("_MainTex_ST");
    return id;
}
int PositiveMod(long long a, int n) {
    long long m = a % n;
    return static_cast<int>(m < 0 ? m + n : m);
}
}  // namespace

int NcSpriteAnimation::FrameOf(int k) const {
    const long long start = m_startFrame;
    return m_playMode == PLAYMODE::INVERSE ? PositiveMod(m_frameNum + start - k, m_frameNum)
                                           : PositiveMod(start + k, m_frameNum);
}

void NcSpriteAnimation::ResetAnimation() {
    NcEffectAniBehaviour::ResetAnimation();
    // Tile counts or a frame rate of 0 or less make no flipbook: it ends at once.
    const bool sheet = m_xTile > 0 && m_yTile > 0 && m_fps > 0 &&
                       static_cast<long long>(m_xTile) * m_yTile <= std::numeric_limits<int>::max();
    m_frameNum = sheet ? m_xTile * m_yTile : 0;
    m_startFrame = std::clamp(m_startFrame, 0, m_frameNum);
    m_curFrame = m_startFrame;
    m_timeCount = m_curveTime = 0;
    m_durationTime = sheet ? static_cast<float>(m_frameNum) / static_cast<float>(m_fps) : 0;
    m_perFpsTime = sheet ? 1.0f / static_cast<float>(m_fps) : 0;
    m_lastTime = Time::time();
    delayPassed_ = false;
    if (m_delayTime < 0) m_delayTime = 0;
    if (!sheet) {
        EndAnimation();
        return;
    }
    m_scale = Vector2(1.0f / float(m_xTile), 1.0f / float(m_yTile));
    if (!m_render) InitMaterial(GetComponent<Renderer>());
    Renderer* r = m_render.Get();
    if (!r || !m_material) {
        EndAnimation();
        return;
    }
    hasProps_ = true;
    if (r->HasPropertyBlock()) r->GetPropertyBlock(props);
    _UpdateMaterialUV(m_startFrame);
}

void NcSpriteAnimation::_UpdateMaterialUV(int f) {
    if (!m_material || m_frameNum <= 0) return;
    f = PositiveMod(f, m_frameNum);
    m_curFrame = f;
    const int column = f % m_xTile, row = f / m_xTile;
    m_offset = Vector2(m_scale.x * float(column), m_scale.y * float(m_yTile - row - 1));
    Renderer* r = m_render.Get();
    if (r && hasProps_ && m_material->HasProperty(MainTex())) {
        r->GetPropertyBlock(props);
        textureScale = Vector4(m_scale.x, m_scale.y, m_offset.x, m_offset.y);
        props.SetVector(MainTexSt(), textureScale);
        r->SetPropertyBlock(&props);
    }
}

void NcSpriteAnimation::Update() {
    if (!IsStepping()) return;
    m_timeCount += Time::deltaTime();
    if (m_timeCount < m_delayTime) return;
    const float clock = Time::time();
    if (!delayPassed_) {
        // The clock's value when the delay ended.
        delayPassed_ = true;
        m_lastTime = clock - (m_timeCount - m_delayTime);
    }
    const float d = clock - m_lastTime;
    if (d < m_perFpsTime) return;
    m_lastTime = clock;
    m_curveTime += d;
    int k;
    if (!m_curveMove) {
        k = Mathf::FloorToInt(m_curveTime / m_durationTime * float(m_frameNum));
    } else {
        float u = Mathf::Clamp01(m_curveTime / m_durationTime);
        k = Mathf::FloorToInt(m_AniCurve.Evaluate(u) * float(m_frameNum));
    }
    _UpdateMaterialUV(FrameOf(k));
    if (m_curveTime >= m_durationTime) {
        if (m_isLoop) {
            m_curveTime = 0;
        } else {
            EndAnimation();
        }
    }
}

void NcSpriteAnimation::UpdateAnimation(float t) {
    if (m_frameNum <= 0 || m_perFpsTime <= 0) return;
    if (m_delayTime > 0 && t < m_delayTime) return;
    const float since = t - m_delayTime;
    int k;
    if (!m_curveMove) {
        k = PositiveMod(Mathf::FloorToInt(since / m_perFpsTime), m_frameNum);
    } else {
        float cycles = since / m_durationTime;
        float u = Mathf::Clamp01(cycles - std::floor(cycles));
        k = Mathf::FloorToInt(m_AniCurve.Evaluate(u) * float(m_frameNum));
    }
    _UpdateMaterialUV(FrameOf(k));
}

}  // namespace Game::Plugin
