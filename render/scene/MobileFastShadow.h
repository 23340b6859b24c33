// The projected drop shadow of characters in the world: the caster layers "MainRole", "Player",
// "Monster", "Npc" and "Other", which receive no projected shadow themselves (FastShadow.h).
#pragma once

#include "render/scene/FastShadow.h"

namespace Game::Vek {

class MobileFastShadow : public FastShadow<MobileFastShadowTraits> {
    VESSA_OBJECT(MobileFastShadow, vessa::Behaviour)
public:
    MobileFastShadow() = default;
    void LateUpdate() override { Follow(); }
};

}  // namespace Game::Vek
