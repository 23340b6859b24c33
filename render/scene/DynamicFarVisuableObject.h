// Game.Vek.DynamicFarVisuableObject: a renderer member of the far-visible family: its renderer is on while
// the role is at least `farDistance` away. See DistanceMember.
#pragma once

#include "render/scene/DistanceMember.h"

namespace Game::Vek {

class DynamicFarVisuableObject : public DistanceMember<true, true> {
    using MemberBase = DistanceMember<true, true>;
    VESSA_OBJECT(DynamicFarVisuableObject, MemberBase)
public:
    DynamicFarVisuableObject() = default;
    DynamicFarVisuableObject(const DynamicFarVisuableObject&) = default;

    void CheckVisuable() { Check(); }
    void EnableVisuable() { EnableMember(); }
    void DisableVisuable() { DisableMember(); }
};

}  // namespace Game::Vek
