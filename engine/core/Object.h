// Base of every engine object (game objects, components, assets). An object has a unique non-zero
// signed 32-bit instance id and a name, and is owned by the engine's World; everything else holds
// it through Ref<T>, a weak handle that reads as none once the object is gone. Destroy is deferred
// to the end of the frame (the object stays valid until then); DestroyImmediate acts at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace vessa {

// Shared liveness cell between an object and its weak handles (main thread only, not atomic).
struct ObjectLife {
    Object* object;
    uint32_t refs;
};

class Object {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo t = detail::MakeTypeInfo<Object, void>("Object", 0);
        return t;
    }
    virtual const TypeInfo& GetType() const { return StaticType(); }

    virtual ~Object();

    int GetInstanceID() const { return id_; }
    const std::string& name() const { return name_; }
    virtual void set_name(std::string name) { name_ = std::move(name); }

    // True once Destroy was requested (the object is still usable until the end of the frame).
    bool IsDestroyPending() const { return destroyPending_; }
    // True while the object is being torn down or after; handles already read none.
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    bool Is() const {
        return GetType().IsA(T::StaticType());
    }

    // Deferred destroy (end of frame, or after `delay` seconds of scaled time).
    static void Destroy(Object* obj, float delay = 0);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);
    // Live object by id, or null.
    static Object* FindByInstanceID(int id);

    // Creates an engine object owned by the World (which must exist).
    template <class T, class... Args>
    static T* New(Args&&... args) {
        T* obj = new T(std::forward<Args>(args)...);
        Adopt(obj);
        return obj;
    }

    ObjectLife* life() const { return life_; }

protected:
    Object();
    explicit Object(std::string name);
    // Copies make a new identity: new id, same name (Instantiate renames).
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    // Called once when the object is torn down, before its handles go dead. Game objects destroy
    // their components and children here; components get it after OnDestroy, also when they never
    // woke (engine-side clean-up, such as owned copies, belongs here rather than in OnDestroy).
    virtual void OnObjectDestroy() {}

    static void Adopt(Object* obj);  // hands ownership to the World (idempotent)

private:
    friend class World;
    friend class GameObject;

    int id_;
    std::string name_;
    ObjectLife* life_;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool owned_ = false;
};

// Weak handle to an engine object: reads as null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : life_(obj ? obj->life() : nullptr) { Retain(); }
    Ref(const Ref& o) : life_(o.life_) { Retain(); }
    Ref(Ref&& o) noexcept : life_(o.life_) { o.life_ = nullptr; }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}
    ~Ref() { Release(); }
    Ref& operator=(const Ref& o) {
        if (life_ != o.life_) {
            Release();
            life_ = o.life_;
            Retain();
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release();
            life_ = o.life_;
            o.life_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* obj) { return *this = Ref(obj); }

    T* Get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // True when the handle was set to an object that has since been destroyed.
    bool IsDead() const { return life_ && !life_->object; }

private:
    void Retain() {
        if (life_) ++life_->refs;
    }
    void Release() {
        if (life_ && --life_->refs == 0) delete life_;
        life_ = nullptr;
    }
    ObjectLife* life_ = nullptr;
};

}  // namespace vessa
