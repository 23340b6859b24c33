// Game.Plugin.NcEffectDelayShow: switches the listed objects off when enabled and on after each
// entry's time (NcEffectDelaySwitch).
#pragma once

#include "effects/NcEffectDelaySwitch.h"

namespace Game::Plugin {

class NcEffectDelayShow : public NcEffectDelaySwitch {
    VESSA_OBJECT(NcEffectDelayShow, NcEffectDelaySwitch)
public:
    NcEffectDelayShow() : NcEffectDelaySwitch(true) {}
    NcEffectDelayShow(const NcEffectDelayShow&) = default;
};

}  // namespace Game::Plugin
