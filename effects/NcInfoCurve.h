// Game.Plugin.NcInfoCurve: one entry of a curve animation: what it animates (APPLY_TYPE), which
// components, its curve, value scale and colours, and its run-time state. A plain record.
#pragma once

#include <array>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace Game::Plugin {

struct NcInfoCurve {
    using TemplateRecord = void;
    enum class APPLY_TYPE : int { POSITION = 0, ROTATION = 1, SCALE = 2, MATERIAL_COLOR = 3, Alpha = 4 };

    bool m_bEnabled = true;
    vessa::AnimationCurve m_AniCurve = vessa::AnimationCurve::Linear(0, 0, 1, 1);
    APPLY_TYPE m_ApplyType = APPLY_TYPE::POSITION;
    // x, y, z (r, g, b, a for MATERIAL_COLOR); the fourth: position and rotation in world space.
    std::array<bool, 4> m_bApplyOption{false, true, false, false};
    float m_fValueScale = 1;
    vessa::Color m_FromColor = vessa::Color::white();
    vessa::Color m_ToColor = vessa::Color::white();
    bool m_playOver = false;
    vessa::Vector4 m_fromValue;
    vessa::Vector4 m_BeforeValue;

    // A copy of the configuration (curve keys and wraps, flags, options, scale, colours), with fresh
    // run-time state.
    NcInfoCurve GetClone() const {
        NcInfoCurve c;
        c.m_bEnabled = m_bEnabled;
        c.m_AniCurve = m_AniCurve;
        c.m_ApplyType = m_ApplyType;
        c.m_bApplyOption = m_bApplyOption;
        c.m_fValueScale = m_fValueScale;
        c.m_FromColor = m_FromColor;
        c.m_ToColor = m_ToColor;
        return c;
    }
    static int Cmp(const NcInfoCurve& a, const NcInfoCurve& b) {
        return static_cast<int>(a.m_ApplyType) - static_cast<int>(b.m_ApplyType);
    }
};

}  // namespace Game::Plugin
