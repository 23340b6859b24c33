// Game.Vek.DynamicCullChildParent: the object group of the cull family: shows each child object (down to
// `maxDepth` levels) while the role is at most `cullDistance` away. See DistanceGroup.
#pragma once

#include "render/scene/DistanceGroup.h"
#include "render/scene/DynamicCullChild.h"

namespace Game::Vek {

class DynamicCullChildParent : public DistanceGroup<DynamicCullChild, false> {
    using GroupBase = DistanceGroup<DynamicCullChild, false>;
    VESSA_OBJECT(DynamicCullChildParent, GroupBase)
public:
    DynamicCullChildParent() = default;
    DynamicCullChildParent(const DynamicCullChildParent&) = default;

    void EnableChildCull() { EnableChildren(false); }
    void EnableChildCullImmediate() { EnableChildren(true); }
    void DisableChildCull() { DisableChildren(false); }
    void DisableChildCullImmediate() { DisableChildren(true); }
};

}  // namespace Game::Vek
