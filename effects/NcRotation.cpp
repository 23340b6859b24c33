#include "effects/NcRotation.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Plugin {

void NcRotation::Awake() {
    m_defaultQua = defaultWorld ? transform()->rotation() : transform()->localRotation();
}

void NcRotation::OnEnable() {
    if (defaultWorld) {
        transform()->set_rotation(m_defaultQua);
    } else {
        transform()->set_localRotation(m_defaultQua);
    }
    m_elapse = 0;
}

void NcRotation::Update() {
    const float dt = Time::deltaTime();
    m_elapse += dt;
    if (m_elapse < m_delay) return;
    transform()->Rotate(m_vRotationValue * dt, m_bWorldSpace ? Space::World : Space::Self);
}

}  // namespace Game::Plugin
