// Game.Plugin.NcUvAnimation: scrolls the main texture at a speed per axis (optionally shaped by a
// curve over each cycle of m_duration), through the property block. The offset keeps running across
// cycles; without m_isLoop the scroll ends after the first cycle.
#pragma once

#include "effects/NcEffectAniBehaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Game::Plugin {

class NcUvAnimation : public NcEffectAniBehaviour {
    VESSA_OBJECT(NcUvAnimation, NcEffectAniBehaviour)
public:
    NcUvAnimation() = default;
    NcUvAnimation(const NcUvAnimation&) = default;

    void ResetAnimation() override;
    // One scroll step at `elapsed` seconds into the cycle (the speed curves' time).
    void UpdateAnimation(float elapsed) override;
    void EditorUpdateMode() {}
    void UpdateAnimationToTimeEditor() {}
    void EditorFrameUpdate() {}

    float m_xScrollSpeed = 1, m_yScrollSpeed = 0;
    bool xCurveMove = false, yCurveMove = false;
    vessa::AnimationCurve xCurveAni = vessa::AnimationCurve::Linear(0, 0, 1, 1);
    vessa::AnimationCurve yCurveAni = vessa::AnimationCurve::Linear(0, 0, 1, 1);
    float m_TilingX = 1, m_TilingY = 1;
    float m_OffsetX = 0, m_OffsetY = 0;
    float m_delayTime = 0;
    float m_duration = 1;
    bool m_isLoop = true;
    float m_timeCount = 0;
    float m_ElapsedTime = 0;
    vessa::Vector2 m_runOffset;
    bool hasMainTextureProperty = false;
    vessa::Vector4 textureScale{1, 1, 0, 0};
    vessa::MaterialPropertyBlock props;

    void OnEnable() override { ResetAnimation(); }
    void Update() override;

private:
    bool propsMade_ = false;
};

}  // namespace Game::Plugin
