// Game.Vek.DynamicCullChild: an object member of the cull family: its object is active while the role is at
// most `cullDistance` away. See DistanceMember.
#pragma once

#include "render/scene/DistanceMember.h"

namespace Game::Vek {

class DynamicCullChild : public DistanceMember<false, false> {
    using MemberBase = DistanceMember<false, false>;
    VESSA_OBJECT(DynamicCullChild, MemberBase)
public:
    DynamicCullChild() = default;
    DynamicCullChild(const DynamicCullChild&) = default;

    void CheckCull() { Check(); }
    void EnableCull() { EnableMember(); }
    void DisableCull() { DisableMember(); }
    // The authored active flag, restored on release.
    bool defaultActive() const { return recordedActive(); }
};

}  // namespace Game::Vek
