// Registration of C++ classes, functions, enumerations and values for the scripts of one VM. Each
// framework folder has one Register<Folder>(lua::Registry&) function that the VM host calls in a
// fixed order; nothing here relies on static constructors.
//
//   void RegisterScriptApi(lua::Registry& reg) {
//       reg.Class<Game::Vek::CSGameIDPool>("Game.Vek.CSGameIDPool")
//           .StaticProperty("Instance", &CSGameIDPool::Instance)
//           .Method("GetGameObject", &CSGameIDPool::GetGameObject)
//           .Method("AddEventClick", &CSGameIDPool::AddEventClick, lua::Default(false));
//       reg.Enum<vessa::LogType>("VessaEngine.LogType").Value("Error", vessa::LogType::Error);
//   }
//
// Paths are script module paths: "Game.Vek.X" is the field X of the table Vek of the global table
// Game (module tables are created as needed); a path without dots is a global; a class registered
// under "Outer.Inner" where Outer is a class is a nested type. Engine classes find their base among
// the registered classes through their VESSA_OBJECT chain; other classes name it: Class<T, Base>.
// Registering a name again on a class adds an overload, tried in registration order.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/core/Component.h"
#include "lua/Callable.h"
#include "lua/ClassInfo.h"
#include "lua/Event.h"
#include "lua/Function.h"
#include "lua/Objects.h"
#include "lua/Stack.h"
#include "lua/TableHandle.h"

namespace lua {

class State;
template <class T>
class ClassBuilder;
template <class E>
class EnumBuilder;

class Registry {
public:
    explicit Registry(State& state) : state_(state) {}

    template <class T, class Base = void>
    ClassBuilder<T> Class(std::string_view path);
    template <class E>
    EnumBuilder<E> Enum(std::string_view path) {
        static_assert(std::is_enum_v<E>);
        return EnumBuilder<E>(Module(path));
    }
    // A function in a module table ("Game.Vek.Util.Foo", or a global without dots).
    template <class F, class Defs = Defaults<>>
    Registry& Function(std::string_view path, F fn, Defs defs = {}) {
        AddFunction(path, detail::MakeFunction(std::string(path), std::move(fn), std::move(defs)));
        return *this;
    }
    Registry& RawFunction(std::string_view path, lua_CFunction fn);
    template <class V>
    Registry& Constant(std::string_view path, const V& value) {
        auto [parent, name] = Split(path);
        Module(parent).Set(std::string(name), value);
        return *this;
    }
    // The module table at path, created (with its parents) when missing.
    TableHandle Module(std::string_view path);

    State& state() const { return state_; }
    lua_State* L() const;

    // Registered classes by script path or C++ type; null when not registered.
    const ClassInfo* FindClass(std::string_view path) const;
    template <class T>
    const ClassInfo* ClassOf() const {
        return lua::FindClass(L(), TypeId<T>());
    }
    // Whether the value at idx is an instance of cls or of a class derived from it (a destroyed
    // engine object is not). For type checks such as "is this a routine handle".
    static bool IsInstance(lua_State* L, int idx, const ClassInfo* cls);

    // ---- used by the builders ----
    ClassInfo* NewClass(std::string_view path, int typeId, std::type_index type, ClassInfo* base,
                        const vessa::TypeInfo* engineType, bool isComponent, void* (*toBase)(void*));
    void AddMethod(ClassInfo* cls, std::string_view name, std::unique_ptr<Callable> c, bool isStatic);
    void AddProperty(ClassInfo* cls, std::string_view name, std::unique_ptr<Callable> getter,
                     std::unique_ptr<Callable> setter, bool isStatic);
    // Pops the value on top of the stack into the class table under name.
    void SetClassField(ClassInfo* cls, std::string_view name);
    void AddFunction(std::string_view path, std::unique_ptr<Callable> c);
    static std::pair<std::string_view, std::string_view> Split(std::string_view path);

private:
    void RefreshInstanceIndex(ClassInfo* cls);
    State& state_;
};

template <class T>
class ClassBuilder {
public:
    ClassBuilder(Registry reg, ClassInfo* cls) : reg_(reg), cls_(cls) {}

    // Instance method: a member function (of T or a base), or a callable taking T&, const T& or T*
    // first. Optional trailing arguments: lua::Default(values...).
    template <class F, class Defs = Defaults<>>
    ClassBuilder& Method(std::string_view name, F fn, Defs defs = {});
    template <class F, class Defs = Defaults<>>
    ClassBuilder& StaticMethod(std::string_view name, F fn, Defs defs = {});
    // lua_CFunction with full access to the stack (self at 1 for methods); C++ exceptions it throws
    // still become script errors. Tried after typed overloads of the same name.
    ClassBuilder& RawMethod(std::string_view name, lua_CFunction fn);
    ClassBuilder& RawStaticMethod(std::string_view name, lua_CFunction fn);

    // Properties: getter (member function, callable taking the object) and optional setter.
    template <class G>
    ClassBuilder& Property(std::string_view name, G getter);
    template <class G, class S>
    ClassBuilder& Property(std::string_view name, G getter, S setter);
    // Data members: readable, and writable unless const.
    template <class M, class C>
    ClassBuilder& Field(std::string_view name, M C::*member);
    template <class M, class C>
    ClassBuilder& ReadOnlyField(std::string_view name, M C::*member);

    // Static properties: a nullary getter (and a one-argument setter), or a static variable.
    template <class G>
    ClassBuilder& StaticProperty(std::string_view name, G getter);
    template <class G, class S>
    ClassBuilder& StaticProperty(std::string_view name, G getter, S setter);
    template <class V>
    ClassBuilder& StaticField(std::string_view name, V* variable);
    // A value stored in the class table once.
    template <class V>
    ClassBuilder& Constant(std::string_view name, const V& value);

    // Events: obj.Name:Add(fn) / :Remove(fn); Class.Name for static ones.
    template <class C, class... A>
    ClassBuilder& Event(std::string_view name, lua::Event<A...> C::*member);
    template <class... A>
    ClassBuilder& StaticEvent(std::string_view name, lua::Event<A...>* event);

    // Class.New(args...): engine classes are created in the engine world; others are shared with the
    // script. Several constructors are overloads.
    template <class... A>
    ClassBuilder& Constructor();
    // Class.New implemented by any function returning the new object (T*, shared_ptr<T>, T).
    template <class F>
    ClassBuilder& Factory(F fn) {
        return StaticMethod("New", std::move(fn));
    }

    const ClassInfo* info() const { return cls_; }
    Registry& registry() { return reg_; }

private:
    std::string Qualified(std::string_view name, bool isStatic) const {
        return cls_->name + (isStatic ? "." : ":") + std::string(name);
    }
    Registry reg_;  // a copy: a builder may outlive the Registry it came from
    ClassInfo* cls_;
};

template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(TableHandle table) : table_(std::move(table)) {}
    EnumBuilder& Value(std::string_view name, E value) {
        table_.Set(std::string(name),
                   static_cast<lua_Integer>(static_cast<std::underlying_type_t<E>>(value)));
        return *this;
    }
    const TableHandle& table() const { return table_; }

private:
    TableHandle table_;
};

// ---- Registry::Class ----------------------------------------------------------------------------

template <class T, class Base>
ClassBuilder<T> Registry::Class(std::string_view path) {
    ClassInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;
    const vessa::TypeInfo* engineType = nullptr;
    bool isComponent = false;
    if constexpr (detail::EngineObject<T>) {
        static_assert(std::is_same_v<typename detail::MemberClass<decltype(&T::GetType)>::type, T>,
                      "engine classes must declare VESSA_OBJECT to be registered");
        engineType = &T::StaticType();
        isComponent = std::is_base_of_v<vessa::Component, T>;
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>);
            base = const_cast<ClassInfo*>(ClassOf<Base>());
        } else if (engineType->base) {
            base = const_cast<ClassInfo*>(FindEngineClass(L(), *engineType->base));
        }
    } else if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
        base = const_cast<ClassInfo*>(ClassOf<Base>());
        if (!base) throw std::logic_error("register the base class before " + std::string(path));
        toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    return ClassBuilder<T>(*this,
                           NewClass(path, TypeId<T>(), typeid(T), base, engineType, isComponent, toBase));
}

// ---- ClassBuilder -------------------------------------------------------------------------------

template <class T>
template <class F, class Defs>
ClassBuilder<T>& ClassBuilder<T>::Method(std::string_view name, F fn, Defs defs) {
    reg_.AddMethod(cls_, name, detail::MakeMethod(Qualified(name, false), std::move(fn), std::move(defs)),
                   false);
    return *this;
}

template <class T>
template <class F, class Defs>
ClassBuilder<T>& ClassBuilder<T>::StaticMethod(std::string_view name, F fn, Defs defs) {
    reg_.AddMethod(cls_, name, detail::MakeFunction(Qualified(name, true), std::move(fn), std::move(defs)),
                   true);
    return *this;
}

namespace detail {
class RawCallable : public Callable {
public:
    RawCallable(std::string name, lua_CFunction fn) : Callable(std::move(name)), fn_(fn) {}
    int Invoke(lua_State* L) override { return fn_(L); }

private:
    lua_CFunction fn_;
};
}  // namespace detail

template <class T>
ClassBuilder<T>& ClassBuilder<T>::RawMethod(std::string_view name, lua_CFunction fn) {
    reg_.AddMethod(cls_, name, std::make_unique<detail::RawCallable>(Qualified(name, false), fn), false);
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::RawStaticMethod(std::string_view name, lua_CFunction fn) {
    reg_.AddMethod(cls_, name, std::make_unique<detail::RawCallable>(Qualified(name, true), fn), true);
    return *this;
}

template <class T>
template <class G>
ClassBuilder<T>& ClassBuilder<T>::Property(std::string_view name, G getter) {
    reg_.AddProperty(
        cls_, name, std::make_unique<detail::GetterCallable<T, G>>(Qualified(name, false), std::move(getter)),
        nullptr, false);
    return *this;
}

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::Property(std::string_view name, G getter, S setter) {
    reg_.AddProperty(
        cls_, name, std::make_unique<detail::GetterCallable<T, G>>(Qualified(name, false), std::move(getter)),
        std::make_unique<detail::SetterCallable<T, S>>(Qualified(name, false), std::move(setter)), false);
    return *this;
}

template <class T>
template <class M, class C>
ClassBuilder<T>& ClassBuilder<T>::Field(std::string_view name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    if constexpr (std::is_const_v<M>) {
        return ReadOnlyField(name, member);
    } else {
        return Property(name, member, member);
    }
}

template <class T>
template <class M, class C>
ClassBuilder<T>& ClassBuilder<T>::ReadOnlyField(std::string_view name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    return Property(name, member);
}

template <class T>
template <class G>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(std::string_view name, G getter) {
    reg_.AddProperty(
        cls_, name,
        std::make_unique<detail::StaticGetterCallable<G>>(Qualified(name, true), std::move(getter)), nullptr,
        true);
    return *this;
}

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(std::string_view name, G getter, S setter) {
    reg_.AddProperty(
        cls_, name,
        std::make_unique<detail::StaticGetterCallable<G>>(Qualified(name, true), std::move(getter)),
        std::make_unique<detail::StaticSetterCallable<S>>(Qualified(name, true), std::move(setter)), true);
    return *this;
}

template <class T>
template <class V>
ClassBuilder<T>& ClassBuilder<T>::StaticField(std::string_view name, V* variable) {
    if constexpr (std::is_const_v<V>) {
        return StaticProperty(name, variable);
    } else {
        return StaticProperty(name, variable, variable);
    }
}

template <class T>
template <class V>
ClassBuilder<T>& ClassBuilder<T>::Constant(std::string_view name, const V& value) {
    Stack<std::decay_t<V>>::Push(reg_.L(), value);
    reg_.SetClassField(cls_, name);
    return *this;
}

namespace detail {
template <class C, class... A>
class EventGetter : public Callable {
public:
    EventGetter(std::string name, lua::Event<A...> C::*member) : Callable(std::move(name)), member_(member) {}
    int Invoke(lua_State* L) override {
        C* self = SelfAt<C>(L, 1, name());
        auto member = member_;
        std::function<EventBase*()> resolve;
        if constexpr (EngineObject<C>) {
            resolve = [ref = vessa::Ref<vessa::Object>(self), member]() -> EventBase* {
                vessa::Object* o = ref.Get();
                return o ? &(static_cast<C*>(o)->*member) : nullptr;
            };
        } else {
            resolve = [owner = ToBox(L, 1)->owner, self, member]() -> EventBase* { return &(self->*member); };
        }
        PushEventProxy(L, std::move(resolve), name());
        return 1;
    }

private:
    lua::Event<A...> C::*member_;
};

class StaticEventGetter : public Callable {
public:
    StaticEventGetter(std::string name, EventBase* event) : Callable(std::move(name)), event_(event) {}
    int Invoke(lua_State* L) override {
        EventBase* e = event_;
        PushEventProxy(
            L, [e] { return e; }, name());
        return 1;
    }

private:
    EventBase* event_;
};
}  // namespace detail

template <class T>
template <class C, class... A>
ClassBuilder<T>& ClassBuilder<T>::Event(std::string_view name, lua::Event<A...> C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    reg_.AddProperty(cls_, name,
                     std::make_unique<detail::EventGetter<C, A...>>(Qualified(name, false), member), nullptr,
                     false);
    return *this;
}

template <class T>
template <class... A>
ClassBuilder<T>& ClassBuilder<T>::StaticEvent(std::string_view name, lua::Event<A...>* event) {
    reg_.AddProperty(cls_, name, std::make_unique<detail::StaticEventGetter>(Qualified(name, true), event),
                     nullptr, true);
    return *this;
}

template <class T>
template <class... A>
ClassBuilder<T>& ClassBuilder<T>::Constructor() {
    if constexpr (detail::EngineObject<T>) {
        return StaticMethod("New", [](A... args) -> T* { return vessa::Object::New<T>(std::move(args)...); });
    } else {
        return StaticMethod("New", [](A... args) { return std::make_shared<T>(std::move(args)...); });
    }
}

}  // namespace lua
