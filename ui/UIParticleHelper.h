// Game.Vek.UIParticleHelper: collects, when created, every material below it (each particle
// renderer's own material and its trail material, then every renderer's own material; inactive
// objects included) and switches any keyword on or off on all of them. The trail material is the
// renderer's shared one: switching a keyword there reaches every renderer that shares it (as the
// effects expect: a trail's look is the effect's, not one renderer's). Script-visible. Main thread.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"

namespace Game::Vek {

class UIParticleHelper : public vessa::Behaviour {
    VESSA_OBJECT(UIParticleHelper, vessa::Behaviour)
public:
    UIParticleHelper() = default;
    UIParticleHelper(const UIParticleHelper& o) : Behaviour(o) {}

    std::vector<vessa::Ref<vessa::Material>> mats;
    std::vector<vessa::Ref<vessa::Material>> matsArray;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    // The snapshot taken at creation.
    const std::vector<vessa::Ref<vessa::Material>>& Materials() const { return matsArray; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Game::Vek
