// UIParticleFade: fades the renderer materials below it that have "_UIFadeAlpha" (collected at
// creation, inactive objects included) from fromAlpha to toAlpha over `duration` after `delay`,
// switching "UI_FADE_ALPHA" on; onFinish runs once, in the frame the fade ends, and is then
// forgotten. The frame in which the delay runs out already counts in full. A duration of 0 or
// below ends the fade at its first running frame with toAlpha. With bAutoStart every enable starts
// the fade; with bAutoDisable the component switches itself off in a frame with nothing to do.
// Disabling switches the keyword off and writes alpha 1 (the group shows fully). Script-visible.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"

class UIParticleFade : public vessa::Behaviour {
    VESSA_OBJECT(UIParticleFade, vessa::Behaviour)
public:
    static constexpr std::string_view UI_FADE_ALPHA_KEYWORD = "UI_FADE_ALPHA";
    static constexpr std::string_view FadePropertyName = "_UIFadeAlpha";

    UIParticleFade() = default;
    UIParticleFade(const UIParticleFade& o);

    bool bEnable = true;
    bool bAutoStart = false;
    bool bAutoDisable = false;
    float fromAlpha = 0;
    float toAlpha = 1;
    float duration = 0.5f;
    float delay = 0;
    std::function<void()> onFinish;
    bool bEnd = true;
    float timeCount = 0;
    float delayCount = 0;
    std::vector<vessa::Ref<vessa::Material>> m_mats_fade;

    void ResetToBegin();
    void ResetToOrigin();
    void SetEnable(bool enable);
    void SetMatFadeAlpha(float alpha);
    void EnableUIFadeKeyword(bool enable);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
