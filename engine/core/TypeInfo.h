// Run-time type information for engine objects: a name, a base type (the is-a relation), an
// optional factory for creation by name, and which per-frame callbacks a component type overrides
// (so the frame loop only visits components that do something each frame). Every engine object
// class declares itself with VESSA_OBJECT(Class, Base); types that must be creatable by name (by
// AddComponent("Name") or from templates) are also entered into the TypeRegistry explicitly.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace vessa {

class Object;

enum CallbackFlags : unsigned {
    kHasUpdate = 1u << 0,
    kHasLateUpdate = 1u << 1,
    kHasFixedUpdate = 1u << 2,
    kHasOnGUI = 1u << 3,
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    Object* (*factory)() = nullptr;  // null for abstract types
    Object* (*cloner)(const Object&) = nullptr;  // copy of an instance, for Instantiate
    unsigned callbacks = 0;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

namespace detail {
template <class T, class B>
TypeInfo MakeTypeInfo(const char* name, unsigned ownCallbacks) {
    TypeInfo t;
    t.name = name;
    t.callbacks = ownCallbacks;
    if constexpr (!std::is_same_v<B, void>) {
        t.base = &B::StaticType();
        t.callbacks |= B::StaticType().callbacks;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        t.factory = []() -> Object* { return new T(); };
    }
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) {
        t.cloner = [](const Object& o) -> Object* { return new T(static_cast<const T&>(o)); };
    }
    return t;
}
}  // namespace detail

}  // namespace vessa

// Declares run-time type information inside an engine object class. The callback detection runs
// in the class's own scope, so callbacks may be declared public, protected or private.
#define VESSA_OBJECT(Class, Base)                                                                   \
public:                                                                                             \
    using BaseType = Base;                                                                          \
    static const ::vessa::TypeInfo& StaticType() {                                                 \
        static const ::vessa::TypeInfo t = ::vessa::detail::MakeTypeInfo<Class, Base>(#Class,      \
                                                                                      VessaOwnCallbacks_()); \
        return t;                                                                                   \
    }                                                                                               \
    const ::vessa::TypeInfo& GetType() const override { return StaticType(); }                      \
                                                                                                    \
private:                                                                                            \
    template <class C = Class>                                                                      \
    static unsigned VessaOwnCallbacks_() {                                                          \
        unsigned f = 0;                                                                             \
        if constexpr (requires { &C::Update; })                                                 \
            if constexpr (std::is_same_v<decltype(&C::Update), void (C::*)()>) f |= ::vessa::kHasUpdate; \
        if constexpr (requires { &C::LateUpdate; })                                             \
            if constexpr (std::is_same_v<decltype(&C::LateUpdate), void (C::*)()>)          \
                f |= ::vessa::kHasLateUpdate;                                                       \
        if constexpr (requires { &C::FixedUpdate; })                                            \
            if constexpr (std::is_same_v<decltype(&C::FixedUpdate), void (C::*)()>)         \
                f |= ::vessa::kHasFixedUpdate;                                                      \
        if constexpr (requires { &C::OnGUI; })                                                  \
            if constexpr (std::is_same_v<decltype(&C::OnGUI), void (C::*)()>) f |= ::vessa::kHasOnGUI; \
        return f;                                                                                   \
    }                                                                                               \
                                                                                                    \
private:
