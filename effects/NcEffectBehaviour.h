// Game.Plugin.NcEffectBehaviour: the common base of the effect components configured in effect
// templates. Its one hook, UpdateMaterial, is how a component takes up a change of its renderer's
// material; the base does nothing.
#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Plugin {

class NcEffectBehaviour : public vessa::Behaviour {
    VESSA_OBJECT(NcEffectBehaviour, vessa::Behaviour)
public:
    NcEffectBehaviour() = default;
    NcEffectBehaviour(const NcEffectBehaviour&) = default;

    virtual void UpdateMaterial() {}
};

}  // namespace Game::Plugin
