#include "effects/NcMovePosition.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Plugin {

void NcMovePosition::Awake() {
    startPos = transform()->localPosition();
}

void NcMovePosition::OnEnable() {
    transform()->set_localPosition(startPos);
    curTime = 0;
    moveDis = 0;
}

void NcMovePosition::Update() {
    if (distance > 0 && moveDis >= distance) return;
    const float dt = Time::deltaTime();
    curTime += dt;
    if (curTime < delay) return;
    moveDir = Vector3(moveSpeedX, moveSpeedY, moveSpeedZ) * dt;
    transform()->Translate(moveDir, bSelf ? Space::Self : Space::World);
    moveDis += moveDir.magnitude();
}

}  // namespace Game::Plugin
