// EffectBaseBehaviour: the base of the newer effect animation family (EffectDelay,
// EffectRendererAnimation, EffectTransformAnimation). It adds nothing; it is never created on its own.
#pragma once

#include "effects/NcEffectBehaviour.h"

class EffectBaseBehaviour : public Game::Plugin::NcEffectBehaviour {
    VESSA_OBJECT(EffectBaseBehaviour, Game::Plugin::NcEffectBehaviour)
protected:
    EffectBaseBehaviour() = default;
    EffectBaseBehaviour(const EffectBaseBehaviour&) = default;
};
