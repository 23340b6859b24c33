// GameObjectExtend: small operations on a scene object or its transform that the base UI, the
// script runtime and the scripts use: children by name or "/"-separated path (inactive objects
// included), local and world position and rotation setters, re-parenting that keeps the world
// pose, layers of a whole subtree (depth first, children in index order), hiding by moving far off,
// get-or-add of a component and instantiating a template under a parent. Everything acts at once
// on the main thread and keeps no state; none or destroyed objects make each operation a no-op (or
// give none), never a crash. The forms with a type parameter are for framework code only.
#pragma once

#include <stdexcept>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class GameObjectExtend {
public:
    using GameObject = vessa::GameObject;
    using Transform = vessa::Transform;
    using Vector3 = vessa::Vector3;
    using Quaternion = vessa::Quaternion;

    // Raised by GetChild<T>(tr, path) when the path finds nothing.
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // An instance of `child` under `parent`, named as the template, at local identity pose, with the
    // parent's layer on the whole new subtree. None when either is none.
    static GameObject* AddChild(GameObject* parent, GameObject* child);

    static GameObject* GetChild(GameObject* obj, std::string_view path);
    static GameObject* GetChild(Transform* tr, std::string_view path);
    // The component T of the object itself (empty path) or of the object the path finds; none when
    // the object is none or destroyed, the path finds nothing or the component is missing.
    template <class T>
    static T* GetChild(GameObject* go, std::string_view path) {
        if (!Alive(go)) return nullptr;
        GameObject* target = path.empty() ? go : GetChild(go, path);
        return target ? target->GetComponent<T>() : nullptr;
    }
    // As above from a transform, but a path that finds nothing throws Error.
    template <class T>
    static T* GetChild(Transform* tr, std::string_view path) {
        if (!Alive(tr)) return nullptr;
        if (path.empty()) return tr->gameObject() ? tr->gameObject()->GetComponent<T>() : nullptr;
        GameObject* target = GetChild(tr, path);
        if (!target) throw Error("GetChild: nothing found at path \"" + std::string(path) + "\"");
        return target->GetComponent<T>();
    }

    static void SetLocalPosition(GameObject* go, float x, float y, float z);
    static void SetLocalPosition(Transform* tr, float x, float y, float z);
    static void SetLocalPosition(GameObject* go, const Vector3& pos);
    static void SetLocalPosition(Transform* tr, const Vector3& pos);
    static void SetPosition(GameObject* go, float x, float y, float z);
    static void SetPosition(Transform* tr, float x, float y, float z);
    static void SetPosition(GameObject* go, const Vector3& pos);
    static void SetPosition(Transform* tr, const Vector3& pos);
    // World rotation from the quaternion (x, y, z, w).
    static void SetRotation(GameObject* go, const Quaternion& pos);
    static void SetRotation(Transform* tr, const Quaternion& pos);

    // Nothing when `parent` is none or already the parent; else re-parents keeping the world pose.
    static void SetGameObjectParent(GameObject* obj, GameObject* parent);
    // Local position (-2^31, -2^31, 0); the object stays active.
    static void Hide(GameObject* obj);
    // The object and every object below it.
    static void SetGameObjectLayer(GameObject* go, int layer);
    // Every object below it; the object itself keeps its layer.
    static void SetChildLayer(GameObject* go, int layer);
    static void SetChildLayer(Transform* trs, int layer);

    template <class T>
    static T* TryGetComponent(GameObject* obj) {
        if (!Alive(obj)) return nullptr;
        if (T* found = obj->GetComponent<T>()) return found;
        return obj->AddComponent<T>();
    }

    static bool Alive(const vessa::Object* obj) { return obj && !obj->IsDestroyed(); }
};
