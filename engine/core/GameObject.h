// A node of the scene: a name, an active switch, a layer and a tag, one Transform and a list of
// components. Objects are created active in the active scene. Adding a component to an active
// object runs its Awake and OnEnable at once; on an inactive object Awake waits for the first
// activation. Find looks at active objects only; Transform::Find also sees inactive children.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace vessa {

class Scene;

class GameObject : public Object {
    VESSA_OBJECT(GameObject, Object)
public:
    // New active object at the root of the active scene, with a plain Transform.
    static GameObject* Create(std::string name = "New Game Object");

    void set_name(std::string name) override;
    Transform* transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    // ---- components ----
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    // Null (with an error line) for an abstract or unknown type.
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<Component*> all;
        GetComponents(T::StaticType(), all);
        return Cast<T>(all);
    }
    void GetComponents(const TypeInfo& type, std::vector<Component*>& out) const;

    // Depth-first, this object first. Without includeInactive, inactive objects (and their
    // subtrees) are skipped, as are disabled behaviours for the single-result forms.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> all;
        GetComponentsInChildren(T::StaticType(), includeInactive, all);
        return Cast<T>(all);
    }
    void GetComponentsInChildren(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const;
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInParent(T::StaticType(), includeInactive));
    }
    Component* GetComponentInParent(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<Component*> all;
        GetComponentsInParent(T::StaticType(), includeInactive, all);
        return Cast<T>(all);
    }
    void GetComponentsInParent(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const;
    const std::vector<Component*>& components() const { return components_; }

    // Calls the method registered under `method` (TypeRegistry::RegisterMessage) on every component
    // of this object that has one; false when none has. Exceptions are logged.
    bool SendMessage(std::string_view method, const std::string& arg = {}) const;

    // ---- finding ----
    // Active object by name, or by "/root/child" or "root/child" path.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // ---- copies ----
    // Deep copy of the object tree; the copy's root is named "<name>(Clone)". With a parent the
    // copy is placed under it, keeping its world pose when worldPositionStays.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // Copies the component's object and gives the matching component of the copy.
    template <class T>
    static T* Instantiate(const T* component, Transform* parent = nullptr) {
        if (!component || !component->gameObject()) return nullptr;
        const GameObject* src = component->gameObject();
        auto& comps = src->components_;
        size_t index = 0;
        for (; index < comps.size(); ++index)
            if (comps[index] == component) break;
        GameObject* copy = Instantiate(src, parent, false);
        return copy && index < copy->components_.size() ? static_cast<T*>(copy->components_[index]) : nullptr;
    }

    GameObject();
    explicit GameObject(std::string name);

protected:
    void OnObjectDestroy() override;

private:
    friend class Transform;
    friend class World;
    friend class Component;
    template <class T>
    static std::vector<T*> Cast(const std::vector<Component*>& all) {
        std::vector<T*> out;
        out.reserve(all.size());
        for (auto* c : all) out.push_back(static_cast<T*>(c));
        return out;
    }
    void Attach(Component* c);  // runs the lifecycle for a new component
    void RefreshActive();        // recomputes activeInHierarchy for this subtree
    void Activate();             // Awake/OnEnable for this object's components
    void Deactivate();           // OnDisable for this object's components
    void DestroyComponent(Component* c, bool immediate);
    void ReplaceTransform(Transform* t);

    Transform* transform_ = nullptr;
    std::vector<Component*> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
};

template <class T>
T* Component::GetComponent() const {
    return go_ ? go_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return go_ ? go_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return go_ ? go_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace vessa
