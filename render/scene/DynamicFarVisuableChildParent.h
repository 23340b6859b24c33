// Game.Vek.DynamicFarVisuableChildParent: the object group of the far-visible family: shows each child object
// (down to `maxDepth` levels) while the role is at least `farDistance` away. See DistanceGroup.
#pragma once

#include "render/scene/DistanceGroup.h"
#include "render/scene/DynamicFarVisuableChild.h"

namespace Game::Vek {

class DynamicFarVisuableChildParent : public DistanceGroup<DynamicFarVisuableChild, false> {
    using GroupBase = DistanceGroup<DynamicFarVisuableChild, false>;
    VESSA_OBJECT(DynamicFarVisuableChildParent, GroupBase)
public:
    DynamicFarVisuableChildParent() = default;
    DynamicFarVisuableChildParent(const DynamicFarVisuableChildParent&) = default;

    void EnableChildVisuable() { EnableChildren(false); }
    void EnableChildVisuableImmediate() { EnableChildren(true); }
    void DisableChildVisuable() { DisableChildren(false); }
    void DisableChildVisuableImmediate() { DisableChildren(true); }
};

}  // namespace Game::Vek
