// CsToolsScene: the object operations of the scripts' `Game.Vek.CsTools` (registered into the same
// script class as the text and time helpers): create a child at the parent's local origin with the
// parent's layer, re-parent keeping the local pose, and set a layer on a whole subtree. The
// object-id registry creates its children through AddChild. Null or destroyed objects where the
// operation needs a live one raise ScriptError (a script error in the calling script). Main thread.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Game::Vek {

class CsToolsScene {
public:
    using GameObject = vessa::GameObject;
    using Transform = vessa::Transform;

    // A new empty object with the engine's default name. Without a parent it stays at the scene
    // root as created; else it goes under the parent at local identity pose with the parent's layer
    // on it and everything below it.
    static GameObject* AddChild(GameObject* parent);
    // An instance of the template (a copy of its subtree), placed like the above; without a parent
    // the instance is returned as the engine made it. A null template raises ScriptError.
    static GameObject* AddChild(GameObject* parent, GameObject* prefab);
    // Child under parent with its local position, rotation and scale unchanged. Object form: both
    // must be live. Transform form: a null parent moves the child to the scene root.
    static void SetParent(GameObject* child, GameObject* parent);
    static void SetParent(Transform* child, Transform* parent);
    // The object's layer, then every object below it. Null: nothing.
    static void SetLayer(GameObject* obj, int layer);
};

}  // namespace Game::Vek
