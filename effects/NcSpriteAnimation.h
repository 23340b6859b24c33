// Game.Plugin.NcSpriteAnimation: a flipbook over a sheet of m_xTile x m_yTile frames of the main
// texture, frame 0 top left, running left to right and then down. Frames advance at most m_fps times
// per second, by the clock time that passed since the last step (a slow frame skips frames); the
// texture transform is written through the property block. The time of the last step starts at the
// clock's value at reset and again when the delay ends, so the first step after enabling advances by
// the time since then only.
#pragma once

#include "effects/NcEffectAniBehaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Game::Plugin {

class NcSpriteAnimation : public NcEffectAniBehaviour {
    VESSA_OBJECT(NcSpriteAnimation, NcEffectAniBehaviour)
public:
    enum class PLAYMODE : int { DEFAULT = 0, INVERSE = 1 };

    NcSpriteAnimation() = default;
    NcSpriteAnimation(const NcSpriteAnimation&) = default;

    void ResetAnimation() override;
    // Positions the flipbook at `elapsed` seconds since enabling (the per-frame step does not use it).
    void UpdateAnimation(float elapsed) override;
    // Shows frame f (taken modulo the frame count).
    void _UpdateMaterialUV(int f);
    void EditorUpdateMode() {}
    void UpdateAnimationToTimeEditor() {}
    void EditorFrameUpdate() {}

    PLAYMODE m_playMode = PLAYMODE::DEFAULT;
    float m_delayTime = 0;
    int m_xTile = 8, m_yTile = 8;
    int m_fps = 30;
    int m_startFrame = 0;
    bool m_curveMove = false;
    vessa::AnimationCurve m_AniCurve = vessa::AnimationCurve::Linear(0, 0, 1, 1);
    bool m_isLoop = true;
    int m_frameNum = 0;
    int m_curFrame = 0;
    float m_durationTime = 0;
    float m_timeCount = 0;
    float m_curveTime = 0;
    float m_perFpsTime = 0;
    float m_lastTime = 0;
    vessa::Vector2 m_offset, m_scale;
    vessa::MaterialPropertyBlock props;
    vessa::Vector4 textureScale{1, 1, 0, 0};

    void OnEnable() override { ResetAnimation(); }
    void Update() override;

private:
    int FrameOf(int k) const;
    bool delayPassed_ = false;
    bool hasProps_ = false;
};

}  // namespace Game::Plugin
