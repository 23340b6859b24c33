// Stand-in for the volumetric-light package's renderer on a camera. Headless, it draws nothing; the
// scene quality switches only turn its enabled flag on and off.
#pragma once

#include "engine/core/Behaviour.h"

class VolumetricLightRenderer : public vessa::Behaviour {
    VESSA_OBJECT(VolumetricLightRenderer, vessa::Behaviour)
public:
    VolumetricLightRenderer() = default;
    VolumetricLightRenderer(const VolumetricLightRenderer&) = default;
};
