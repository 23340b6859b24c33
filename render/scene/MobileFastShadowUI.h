// The projected drop shadow of 3D models shown inside the UI: casters on "Default", "UI" and "UI3D",
// projected onto every other layer, with the UI shadow shader and its own defaults (FastShadow.h).
#pragma once

#include "render/scene/FastShadow.h"

namespace Game::Vek {

class MobileFastShadowUI : public FastShadow<MobileFastShadowUITraits> {
    VESSA_OBJECT(MobileFastShadowUI, vessa::Behaviour)
public:
    MobileFastShadowUI() = default;
    void LateUpdate() override { Follow(); }
};

}  // namespace Game::Vek
