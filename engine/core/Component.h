// A component attached to a game object. Components receive the engine's lifecycle callbacks
// (Awake, OnEnable, Start, Update, LateUpdate, FixedUpdate, OnGUI, OnDisable, OnDestroy, camera
// and application callbacks); the frame loop only visits the per-frame callbacks a type overrides.
// Plain components are always enabled; Behaviour adds the enabled switch and step routines.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace vessa {

class GameObject;
class Transform;
class RenderTexture;
class World;

class Component : public Object {
public:
    // Written out rather than declared with VESSA_OBJECT: the no-op callbacks declared here must
    // not count as overrides.
    using BaseType = Object;
    static const TypeInfo& StaticType() {
        static const TypeInfo t = detail::MakeTypeInfo<Component, Object>("Component", 0);
        return t;
    }
    const TypeInfo& GetType() const override { return StaticType(); }

    GameObject* gameObject() const { return go_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Enabled switch of this component itself (always true for plain components).
    virtual bool IsEnabledSelf() const { return true; }
    // Enabled and its object active in the hierarchy: the component is receiving callbacks.
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Calls the named message method on every component of this object (see GameObject).
    bool SendMessage(std::string_view method, const std::string& arg = {}) const;

    // ---- lifecycle callbacks (the engine calls these) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    // Camera callbacks, for components on a camera's object.
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    // Returns false when the component does not process images (the default), so the camera can
    // skip the copy.
    virtual bool OnRenderImage(RenderTexture* source, RenderTexture* destination) { return false; }

protected:
    Component() = default;
    Component(const Component& o) : Object(o) {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* go_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool startQueued_ = false;
    int slots_[4] = {-1, -1, -1, -1};  // positions in the World's per-frame lists
};

}  // namespace vessa
