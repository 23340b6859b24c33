/*
 * Overwrites the gravity of the collected spring bones each frame, so a value set on them
 * elsewhere lasts until the next Update.
 */
#include "render/scene/DynamicRandomWind.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

void DynamicRandomWind::Start() {
    springBones.clear();
    for (SpringBone* b : gameObject()->GetComponentsInChildren<SpringBone>(true)) springBones.emplace_back(b);
}

void DynamicRandomWind::Update() {
    vessa::Vector3 g;
    // Noise 0.5 at MoveSpeed 2 gives 0.5 x 0.005 x 2 = 0.005 along x.
    if (isWindActive)
        g = vessa::Vector3(vessa::Mathf::PerlinNoise(vessa::Time::time(), 0) * 0.005f * MoveSpeed, 0, 0);
    SetGravity(g);
}

void DynamicRandomWind::OnDisable() {
    SetGravity(vessa::Vector3());
}

void DynamicRandomWind::SetGravity(const vessa::Vector3& g) {
    for (auto& ref : springBones)
        if (SpringBone* b = ref.Get()) b->m_Gravity = g;
}
