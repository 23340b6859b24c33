// Game.Vek.DynamicCullObject: a renderer member of the cull family: its renderer is on while the role is at
// most `cullDistance` away. See DistanceMember.
#pragma once

#include "render/scene/DistanceMember.h"

namespace Game::Vek {

class DynamicCullObject : public DistanceMember<true, false> {
    using MemberBase = DistanceMember<true, false>;
    VESSA_OBJECT(DynamicCullObject, MemberBase)
public:
    DynamicCullObject() = default;
    DynamicCullObject(const DynamicCullObject&) = default;

    void CheckCull() { Check(); }
    void EnableCull() { EnableMember(); }
    void DisableCull() { DisableMember(); }
};

}  // namespace Game::Vek
