#include "effects/NcRotationSpeed.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Plugin {

void NcRotationSpeed::OnEnable() {
    transform()->set_rotation(m_defaultQua);
    m_elapse = 0;
    bForward = true;
    curRotationValue = startRotationValue;
}

void NcRotationSpeed::Update() {
    const float dt = Time::deltaTime();
    m_elapse += dt;
    if (m_elapse < m_delay) return;
    const float s = m_elapse - m_delay;
    const Vector3& from = bForward ? startRotationValue : endRotationValue;
    const Vector3& to = bForward ? endRotationValue : startRotationValue;
    if (s < addSpeedTime) {
        curRotationValue = from + (to - from) * (s / addSpeedTime);
    } else {
        curRotationValue = to;
        if (bLoop) {
            m_elapse = m_delay;
            if (bPingPong) bForward = !bForward;
        }
    }
    transform()->Rotate(curRotationValue * dt, m_bWorldSpace ? Space::World : Space::Self);
}

}  // namespace Game::Plugin
