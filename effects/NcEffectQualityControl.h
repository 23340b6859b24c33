// Game.Plugin.NcEffectQualityControl: picks the variants of an effect by quality level: 2 shows the
// reduced and the full variant, 1 only the full one (maxEffect), 0 neither. With isControlAll set
// the static defaultQuality overrides each component's own level, unless it keeps its own
// (useSelfQuality, which creation resets to false over the template's value). Enabled components
// are listed (effectList, internal) so UpdateAll reaches them; the list holds weak handles and
// drops destroyed entries. Script-visible.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Game::Plugin {

class NcEffectQualityControl : public vessa::Behaviour {
    VESSA_OBJECT(NcEffectQualityControl, vessa::Behaviour)
public:
    NcEffectQualityControl() = default;
    NcEffectQualityControl(const NcEffectQualityControl&) = default;

    void UpdateQuality();
    static void UpdateAll();

    static inline int defaultQuality = 2;
    static inline bool isControlAll = false;
    static std::vector<vessa::Ref<NcEffectQualityControl>>& effectList();

    int quality = 2;
    bool useSelfQuality = false;
    vessa::Ref<vessa::GameObject> minEffect;
    vessa::Ref<vessa::GameObject> maxEffect;

    void Awake() override { useSelfQuality = false; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Game::Plugin
