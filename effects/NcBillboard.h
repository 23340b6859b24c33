// Game.Plugin.NcBillboard: turns its object to face the main camera every frame (its position, or
// against its view direction), with a front-axis correction, an optional stand-up constraint and an
// extra turn about one local axis: a random fixed roll drawn at each enabling (RND) or a turn of
// m_fRotationValue degrees per second on top of the facing (ROTATE). Without a main camera it does
// nothing.
#pragma once

#include "effects/NcEffectBehaviour.h"
#include "engine/time/Time.h"

namespace Game::Plugin {

class NcBillboard : public NcEffectBehaviour {
    VESSA_OBJECT(NcBillboard, NcEffectBehaviour)
public:
    enum class AXIS_TYPE : int {
        AXIS_FORWARD = 0,
        AXIS_BACK = 1,
        AXIS_RIGHT = 2,
        AXIS_LEFT = 3,
        AXIS_UP = 4,
        AXIS_DOWN = 5
    };
    enum class ROTATION : int { NONE = 0, RND = 1, ROTATE = 2 };
    enum class AXIS : int { X = 0, Y = 1, Z = 2 };

    NcBillboard() = default;
    NcBillboard(const NcBillboard&) = default;

    bool m_bCameraLookAt = false;
    bool m_bFixedObjectUp = false;
    bool m_bFixedStand = false;
    AXIS_TYPE m_FrontAxis = AXIS_TYPE::AXIS_FORWARD;
    ROTATION m_RatationMode = ROTATION::NONE;
    AXIS m_RatationAxis = AXIS::Z;
    float m_fRotationValue = 180;
    float m_fRndValue = 0;
    float m_fTotalRotationValue = 0;  // kept for templates; nothing reads it

    void OnEnable() override;
    void Update() override { Orient(vessa::Time::deltaTime()); }

private:
    // Faces the camera; `dt` is the frame time of the ROTATE turn (0 at enabling).
    void Orient(float dt);
};

}  // namespace Game::Plugin
