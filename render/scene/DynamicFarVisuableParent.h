// Game.Vek.DynamicFarVisuableParent: the renderer group of the far-visible family: switches every renderer
// below it on while the role is at least `farDistance` away. See DistanceGroup.
#pragma once

#include "render/scene/DistanceGroup.h"
#include "render/scene/DynamicFarVisuableObject.h"

namespace Game::Vek {

class DynamicFarVisuableParent : public DistanceGroup<DynamicFarVisuableObject, true> {
    using GroupBase = DistanceGroup<DynamicFarVisuableObject, true>;
    VESSA_OBJECT(DynamicFarVisuableParent, GroupBase)
public:
    DynamicFarVisuableParent() = default;
    DynamicFarVisuableParent(const DynamicFarVisuableParent&) = default;

    void EnableChildVisuable() { EnableChildren(false); }
    void EnableChildVisuableImmediate() { EnableChildren(true); }
    void DisableChildVisuable() { DisableChildren(false); }
    void DisableChildVisuableImmediate() { DisableChildren(true); }
};

}  // namespace Game::Vek
