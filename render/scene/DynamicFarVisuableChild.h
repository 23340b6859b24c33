// Game.Vek.DynamicFarVisuableChild: an object member of the far-visible family: its object is active while
// the role is at least `farDistance` away. See DistanceMember.
#pragma once

#include "render/scene/DistanceMember.h"

namespace Game::Vek {

class DynamicFarVisuableChild : public DistanceMember<false, true> {
    using MemberBase = DistanceMember<false, true>;
    VESSA_OBJECT(DynamicFarVisuableChild, MemberBase)
public:
    DynamicFarVisuableChild() = default;
    DynamicFarVisuableChild(const DynamicFarVisuableChild&) = default;

    void CheckVisuable() { Check(); }
    void EnableVisuable() { EnableMember(); }
    void DisableVisuable() { DisableMember(); }
    // The authored active flag, restored on release.
    bool defaulActive() const { return recordedActive(); }
};

}  // namespace Game::Vek
