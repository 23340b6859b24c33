// GameGlobal: the scripts' global holder of the current role object (the player character the
// scripts designate) with its transform, and the debug-mode flag. The role references are weak: they
// are not cleared when the object is destroyed, but then read as null. Main thread.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class GameGlobal {
public:
    using GameObject = vessa::GameObject;
    using Transform = vessa::Transform;

    static inline bool bDebugMode = false;

    // SetRole of the live object the id registry gives for the id (null when it gives none).
    static void SetRoleByID(int id);
    // A live object sets both references; null or destroyed clears both.
    static void SetRole(GameObject* obj);
    static GameObject* roleObj() { return m_roleObj.Get(); }
    static Transform* roleTrs() { return m_roleTrs.Get(); }

private:
    static inline vessa::Ref<GameObject> m_roleObj;
    static inline vessa::Ref<Transform> m_roleTrs;
};
