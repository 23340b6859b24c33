// EffectDelay: switches objects of an effect on or off after a delay from enabling, and back after
// their life. Each entry (DelayData) waits (IsOver 1), is switched and lives (2), or is done (0);
// enabling the component puts every entry back to waiting and its object to the opposite state.
#pragma once

#include <vector>

#include "effects/EffectBaseBehaviour.h"
#include "engine/core/GameObject.h"

class EffectDelay : public EffectBaseBehaviour {
    VESSA_OBJECT(EffectDelay, EffectBaseBehaviour)
public:
    struct DelayData {
        using TemplateRecord = void;
        vessa::Ref<vessa::GameObject> Target;
        bool DelayToActive = true;
        int IsOver = 1;
        float DelayTime = 0;
        float LifeTime = 0;

        DelayData() = default;
        DelayData(vessa::GameObject* target, bool delayToActive, float delay, float life)
            : Target(target), DelayToActive(delayToActive), DelayTime(delay), LifeTime(life) {}
        // Each stores the value and gives true when it differed from the stored one.
        bool SetActive(bool v);
        bool SetTarget(vessa::GameObject* go);
        bool SetLifeTime(float v);
        bool SetDelayTime(float v);
    };

    EffectDelay() = default;
    EffectDelay(const EffectDelay&) = default;

    void ResetAllTargets();
    void UpdateAnimation();

    std::vector<DelayData> targetList;
    float passTime = 0;

    void OnEnable() override { ResetAllTargets(); }
    void Update() override;
};
