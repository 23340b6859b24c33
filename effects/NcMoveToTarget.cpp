#include "effects/NcMoveToTarget.h"

#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Plugin {

void NcMoveToTarget::Awake() {
    m_trs = transform();
    startWorldPos = transform()->position();
    startLocalPos = transform()->localPosition();
}

void NcMoveToTarget::OnEnable() {
    bMoveEnd = true;
    curTime = 0;
    Transform* t = m_trs ? m_trs.Get() : transform();
    if (bWorld) {
        t->set_position(startWorldPos);
    } else {
        t->set_localPosition(startLocalPos);
    }
    if (GameObject* goal = target.Get()) {
        Transform* g = goal->transform();
        moveDir = bWorld ? g->position() - t->position() : g->localPosition() - t->localPosition();
        bMoveEnd = false;
    }
}

void NcMoveToTarget::Update() {
    if (bMoveEnd) return;
    curTime += Time::deltaTime();
    if (curTime < delay) return;
    const float u = duration > 0 ? (curTime - delay) / duration : 1.0f;
    const float a = m_AniCurve.Evaluate(u);
    Transform* t = m_trs ? m_trs.Get() : transform();
    if (bWorld) {
        t->set_position(startWorldPos + moveDir * a);
    } else {
        t->set_localPosition(startLocalPos + moveDir * a);
    }
    if (curTime >= delay + duration) bMoveEnd = true;
}

}  // namespace Game::Plugin
