// Game.Plugin.NcCurveAnimation: curve-driven transform and colour animation of an effect object.
// The entries are cloned once, when the component is created, and sorted by kind (stable), so later
// edits of m_CurveInfoList do not reach a running animation. Transform kinds add increments to the
// pose (restored from the pose captured at creation on every enable); colours go through the
// property block. An entry ends only when its curve's after-end wrap is ClampForever.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "effects/NcEffectAniBehaviour.h"
#include "effects/NcInfoCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Game::Plugin {

class NcCurveAnimation : public NcEffectAniBehaviour {
    VESSA_OBJECT(NcCurveAnimation, NcEffectAniBehaviour)
public:
    NcCurveAnimation() = default;
    NcCurveAnimation(const NcCurveAnimation&) = default;

    void ResetAnimation() override;
    void UpdateAnimation(float elapsed) override;
    void EditorUpdateMode() {}
    void UpdateAnimationToTimeEditor() {}
    void EditorFrameUpdate() {}

    std::vector<NcInfoCurve> m_CurveInfoList;
    float m_fDelayTime = 0;
    float m_fDurationTime = 0.6f;
    float fElapsedTime = 0;
    float m_fElapsedRate = 0;
    std::string m_ColorName;
    std::vector<NcInfoCurve> runCurveInfoList;
    vessa::Vector3 oriPosition;
    vessa::Quaternion oriQuater = vessa::Quaternion::identity();
    vessa::Vector3 oriScale = vessa::Vector3::one();
    vessa::MaterialPropertyBlock props;
    vessa::Color mainColor{0, 0, 0, 0};
    static const std::array<std::string, 3> propertyNames;

    void Awake() override;
    void OnEnable() override { ResetAnimation(); }
    void Update() override;

private:
    void InitAnimation();
    bool ColorReady() const { return m_render && m_material && colorId_ != 0; }
    int colorId_ = 0;
    bool hasProps_ = false;
};

}  // namespace Game::Plugin
