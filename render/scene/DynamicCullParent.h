// Game.Vek.DynamicCullParent: the renderer group of the cull family: switches every renderer below it on
// while the role is at most `cullDistance` away. See DistanceGroup.
#pragma once

#include "render/scene/DistanceGroup.h"
#include "render/scene/DynamicCullObject.h"

namespace Game::Vek {

class DynamicCullParent : public DistanceGroup<DynamicCullObject, true> {
    using GroupBase = DistanceGroup<DynamicCullObject, true>;
    VESSA_OBJECT(DynamicCullParent, GroupBase)
public:
    DynamicCullParent() = default;
    DynamicCullParent(const DynamicCullParent&) = default;

    void EnableChildCull() { EnableChildren(false); }
    void EnableChildCullImmediate() { EnableChildren(true); }
    void DisableChildCull() { DisableChildren(false); }
    void DisableChildCullImmediate() { DisableChildren(true); }
};

}  // namespace Game::Vek
