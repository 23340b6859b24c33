// Switches the spring bones of one model, or of the whole game (`canUpdate`), on and off, and re-links
// their colliders after a model is assembled. Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "render/scene/SpringBone.h"

class DynamicBoneSetting : public vessa::Behaviour {
    VESSA_OBJECT(DynamicBoneSetting, vessa::Behaviour)
public:
    // Every spring bone updates while this is set; a bone with forceUpdate updates anyway.
    static inline bool canUpdate = true;

    DynamicBoneSetting() = default;

    std::vector<vessa::Ref<SpringBone>> bones;

    // Every set bone: forceUpdate and enabled = isShow.
    void ShowBone(bool isShow);
    void UpdateBoneColliders(vessa::GameObject* baseObj);
};
