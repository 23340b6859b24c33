// CustomPlayableExtensions: the one way the state keeper sets a clip player's time.
#pragma once

#include "engine/anim/Playable.h"

class CustomPlayableExtensions {
public:
    // Sets the node's local time (and its previous time) to `time`; the done mark is left alone.
    static void ResetTime(const vessa::Playable& playable, float time);
};
