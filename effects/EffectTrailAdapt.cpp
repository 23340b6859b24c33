/*
 * Scales trail time by horizontal speed: Start records the trail's own time and the position, and
 * Update sums frame time until a fifth frame closes the window.
 */
#include "effects/EffectTrailAdapt.h"

#include "engine//core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

using namespace vessa;

void EffectTrailAdapt::Start() {
    render = GetComponent<TrailRenderer>();
    if (TrailRenderer* r = render.Get()) initTime = r->time();
    lastPostion = transform()->position();
}

void EffectTrailAdapt::Update() {
    TrailRenderer* r = render.Get();
    if (!r) return;
    ++frame;
    passTime += Time::deltaTime();
    if (frame % 5 != 0) return;
    const Vector3 pos = transform()->position();
    const float d = Vector3::Distance(pos, Vector3(lastPostion.x, pos.y, lastPostion.z));
    // No time passed (a paused clock): no speed to measure.
    curSpeed = passTime > 0 ? d / passTime : 0;
    lastPostion = pos;
    if (curSpeed > ownerNormalSpeed) {
        // At speed 7.5 with ownerNormalSpeed 5, over is 0.5: halfway from initTime to minTime. A
        // normal speed of 0 or less gives 1, avoiding the division.
        float over = ownerNormalSpeed > 0 ? (curSpeed - ownerNormalSpeed) / ownerNormalSpeed : 1;
        r->set_time(Mathf::Lerp(initTime, minTime, over));
    } else {
        r->set_time(initTime);
    }
    passTime = 0;
    frame = 0;
}
