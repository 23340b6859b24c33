/*
 * Gates the bone's update steps and fills its empty collider slots from paths.
 */
#include "render/scene/SpringBone.h"

#include "engine/core/Transform.h"
#include "render/scene/DynamicBoneSetting.h"

bool SpringBone::CanUpdate() const {
    return DynamicBoneSetting::canUpdate || forceUpdate;
}

void SpringBone::UpdateBoneColliders(vessa::GameObject* baseObj) {
    if (!baseObj || baseObj->IsDestroyed()) return;
    vessa::Transform* base = baseObj->transform();
    // The lists may differ in length; surplus entries of the longer one are ignored.
    for (size_t i = 0; i < m_Colliders.size() && i < m_CollidersPath.size(); ++i) {
        if (m_Colliders[i] || m_CollidersPath[i].empty()) continue;
        // An unmatched path leaves the slot empty for a later call.
        if (vessa::Transform* t = base->Find(m_CollidersPath[i]))
            m_Colliders[i] = t->gameObject()->GetComponent<SpringBoneCollider>();
    }
}
