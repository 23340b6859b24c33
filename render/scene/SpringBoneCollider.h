// Stand-in for the spring-bone package's collider: it simulates nothing. A data holder (centre and
// radius) that spring bones keep in their collider slots.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class SpringBoneCollider : public vessa::Behaviour {
    VESSA_OBJECT(SpringBoneCollider, vessa::Behaviour)
public:
    SpringBoneCollider() = default;
    vessa::Vector3 m_Center;
    float m_Radius = 0.5f;
};
