// UtilsGameObj: component searches up and down the hierarchy and a descendant found by name.
// GetComponentBackTracing walks from the object to the root; GetComponentInChild looks at every
// direct child first and only then descends child by child (so a component on a direct child always
// wins, while deeper down the search is depth first); GetGameObjChild searches depth first from the
// root itself, inactive objects included, and gives the root back when nothing matches. Static,
// main thread only; none inputs give none.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

class UtilsGameObj {
public:
    using GameObject = vessa::GameObject;
    using Transform = vessa::Transform;
    using Component = vessa::Component;
    using TypeInfo = vessa::TypeInfo;

    // The component of that type on the object, adding a new one when it has none.
    static Component* CheckComponent(GameObject* go, const TypeInfo& type);
    template <class T>
    static T* CheckComponent(GameObject* go) {
        return static_cast<T*>(CheckComponent(go, T::StaticType()));
    }

    static Component* GetComponentBackTracing(GameObject* go, const TypeInfo& type);
    template <class T>
    static T* GetComponentBackTracing(GameObject* go) {
        return static_cast<T*>(GetComponentBackTracing(go, T::StaticType()));
    }

    static Component* GetComponentInChild(Transform* tr, const TypeInfo& type);
    template <class T>
    static T* GetComponentInChild(Transform* tr) {
        return static_cast<T*>(GetComponentInChild(tr, T::StaticType()));
    }

    static GameObject* GetGameObjChild(GameObject* rootObj, std::string_view strChildName);
};
