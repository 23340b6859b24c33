// One hit of a UI raycast: the object hit, the raycaster that found it, and what the event system
// sorts hits by (camera depth and priorities of the raycaster, sorting layer, sorting order, draw
// depth, distance, order found).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vessa {

class BaseRaycaster;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0;
    float index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const;
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace vessa
