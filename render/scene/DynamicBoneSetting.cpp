/*
 * Applies one visibility switch, or one collider re-link, to the listed spring bones and skips
 * references that no longer resolve.
 */
#include "render/scene/DynamicBoneSetting.h"

void DynamicBoneSetting::ShowBone(bool isShow) {
    for (auto& ref : bones) {
        if (SpringBone* b = ref.Get()) {
            b->forceUpdate = isShow;
            b->set_enabled(isShow);
        }
    }
}

void DynamicBoneSetting::UpdateBoneColliders(vessa::GameObject* baseObj) {
    for (auto& ref : bones)
        if (SpringBone* b = ref.Get()) b->UpdateBoneColliders(baseObj);
}
