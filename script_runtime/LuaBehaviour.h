// LuaBehaviour: an empty component class kept for the scenes and templates that name it. Nothing
// creates it and scripts cannot reach it.
#pragma once

#include "engine/core/Behaviour.h"

class LuaBehaviour : public vessa::Behaviour {
    VESSA_OBJECT(LuaBehaviour, vessa::Behaviour)
};
