/*
 * Moves each entry through its states against one shared clock, passTime. ResetAllTargets zeroes
 * the clock and rearms the entries; Update then adds the frame time before UpdateAnimation
 * compares it with each entry's times.
 */
#include "effects/EffectDelay.h"

#include "engine/time/Time.h"

using namespace vessa;

bool EffectDelay::DelayData::SetActive(bool v) {
    if (DelayToActive == v) return false;
    DelayToActive = v;
    return true;
}

bool EffectDelay::DelayData::SetTarget(GameObject* go) {
    if (Target.Get() == go) return false;
    Target = go;
    return true;
}

bool EffectDelay::DelayData::SetLifeTime(float v) {
    if (LifeTime == v) return false;
    LifeTime = v;
    return true;
}

bool EffectDelay::DelayData::SetDelayTime(float v) {
    if (DelayTime == v) return false;
    DelayTime = v;
    return true;
}

void EffectDelay::ResetAllTargets() {
    passTime = 0;
    for (DelayData& d : targetList) {
        GameObject* go = d.Target.Get();
        if (!go) continue;
        go->SetActive(!d.DelayToActive);
        d.IsOver = 1;
    }
}

void EffectDelay::UpdateAnimation() {
    for (DelayData& d : targetList) {
        if (d.IsOver == 0 || d.DelayTime > passTime) continue;
        GameObject* go = d.Target.Get();
        if (!go) continue;
        // With DelayTime 1 and LifeTime 0.5 the object is switched once passTime reaches 1 and
        // back once it reaches 1.5. An entry takes one step per call, so even a frame that jumps
        // past both times leaves it switched until the next call.
        if (d.IsOver == 1) {
            go->SetActive(d.DelayToActive);
            // A life of 0 or less means the object is not switched back.
            d.IsOver = d.LifeTime > 0 ? 2 : 0;
        } else if (d.IsOver == 2 && passTime >= d.DelayTime + d.LifeTime) {
            go->SetActive(!d.DelayToActive);
            d.IsOver = 0;
        }
    }
}

void EffectDelay::Update() {
    passTime += Time::deltaTime();
    UpdateAnimation();
}
