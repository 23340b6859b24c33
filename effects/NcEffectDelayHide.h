// Game.Plugin.NcEffectDelayHide: switches the listed objects on when enabled and off after each
// entry's time (NcEffectDelaySwitch).
#pragma once

#include "effects/NcEffectDelaySwitch.h"

namespace Game::Plugin {

class NcEffectDelayHide : public NcEffectDelaySwitch {
    VESSA_OBJECT(NcEffectDelayHide, NcEffectDelaySwitch)
public:
    NcEffectDelayHide() : NcEffectDelaySwitch(false) {}
    NcEffectDelayHide(const NcEffectDelayHide&) = default;
};

}  // namespace Game::Plugin
