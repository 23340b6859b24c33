// How C++ values cross the Lua stack. Stack<T> has three operations: Is (does the Lua value at idx
// fit T, judged by lua_type only, so a numeric string is a string and never a number), Get (read it,
// raising a script argument error when it does not fit) and Push. C++ reading script results checks
// Is first; for scalars, strings, handles and objects Get then cannot fail, and where it still can
// (a container holding an element of the wrong type) the error reaches C++ as lua::Exception.
//
// The rules, in brief (docs/binding.md has the full table):
//   integers      Lua integers keep their low bits; floats truncate toward zero, saturate at the
//                 type's limits, NaN gives 0. int64_t / uint64_t results push boxed int64 / uint64;
//                 lua_Integer (long long) pushes a plain Lua integer.
//   floats        any Lua number; doubles beyond float range become +-inf.
//   bool          booleans; nil reads false.
//   strings       Lua strings (binary-safe); nil reads empty / null.
//   enums         their underlying integer.
//   T*            engine objects and registered classes as userdata; nil is null; a destroyed
//                 engine object reads null and pushes nil.
//   T, T&         registered classes (T by value pushes a copy).
//   containers    std::vector / std::map / std::unordered_map as fresh tables (copied both ways),
//                 std::optional as the value or nil.
//   bytes         ByteArray, std::vector<uint8_t>, std::span<const uint8_t>: a byte array or a string.
//   handles       FunctionHandle, TableHandle, Value, Handle; std::function from a script function.
//   lua_State*    and State* parameters take no argument: they give the raw VM; a lua::Pushed
//                 result says how many values the function pushed itself.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

#include "engine/core/Object.h"
#include "lua/ByteArray.h"
#include "lua/Handle.h"
#include "lua/Int64.h"
#include "lua/Objects.h"
#include "lua/StackFwd.h"
#include "lua/Value.h"

namespace lua {

class State;
class FunctionHandle;
class TableHandle;

namespace detail {

// Float to integer: truncate toward zero, saturate at T's limits, NaN gives 0.
template <class T>
T FloatToInteger(double d) {
    if (std::isnan(d)) return 0;
    constexpr long double lo = static_cast<long double>(std::numeric_limits<T>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<T>::max());
    long double t = std::trunc(static_cast<long double>(d));
    if (t <= lo) return std::numeric_limits<T>::min();
    if (t >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(t);
}

inline float DoubleToFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d > kMax) return std::numeric_limits<float>::infinity();
    if (d < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

template <class T>
concept Integer = std::is_integral_v<T> && !std::same_as<T, bool>;

template <class T>
concept EngineObject = std::is_base_of_v<vessa::Object, T>;

template <class T>
struct MemberClass;
template <class R, class C>
struct MemberClass<R C::*> {
    using type = C;
};

template <class T>
concept SharedFromThis = requires(T* p) {
    p->weak_from_this();
};

// The script name of T's class in this VM (for messages).
template <class T>
std::string ClassName(lua_State* L) {
    if (const ClassInfo* c = FindClass(L, TypeId<T>())) return c->name;
    if constexpr (EngineObject<T>) return T::StaticType().name;
    return typeid(T).name();
}

template <class T>
CastResult CastTo(lua_State* L, int idx, T*& out) {
    if (lua_isnoneornil(L, idx)) return CastResult::Nil;
    Box* b = ToBox(L, idx);
    if (!b || !b->cls) return CastResult::Mismatch;
    if constexpr (EngineObject<T>) {
        static_assert(std::is_same_v<typename MemberClass<decltype(&T::GetType)>::type, T>,
                      "engine classes crossing into scripts must declare VESSA_OBJECT");
        if (!b->IsEngineObject()) return CastResult::Mismatch;
        vessa::Object* o = b->ref.Get();
        if (!o) return CastResult::Dead;
        if (!o->GetType().IsA(T::StaticType())) return CastResult::Mismatch;
        out = static_cast<T*>(o);
        return CastResult::Ok;
    } else {
        const ClassInfo* target = FindClass(L, TypeId<T>());
        void* p = target ? CastInstance(b, target) : nullptr;
        if (!p) return CastResult::Mismatch;
        out = static_cast<T*>(p);
        return CastResult::Ok;
    }
}

// The class and most-derived address a non-engine pointer is pushed under.
template <class T>
std::pair<const ClassInfo*, void*> ResolveInstance(lua_State* L, T* p) {
    if constexpr (std::is_polymorphic_v<T>) {
        if (typeid(*p) != typeid(T)) {
            if (const ClassInfo* c = FindClass(L, std::type_index(typeid(*p))))
                return {c, dynamic_cast<void*>(p)};
        }
    }
    const ClassInfo* c = FindClass(L, TypeId<T>());
    if (!c) throw std::logic_error(std::string("no script class is registered for ") + typeid(T).name());
    return {c, static_cast<void*>(p)};
}

template <class T>
void PushPointer(lua_State* L, T* p) {
    if (!p) {
        lua_pushnil(L);
    } else if constexpr (EngineObject<T>) {
        PushEngineObject(L, p);
    } else {
        auto [cls, vp] = ResolveInstance(L, p);
        std::shared_ptr<void> owner;
        if constexpr (SharedFromThis<T>) owner = std::shared_ptr<void>(p->weak_from_this().lock(), vp);
        PushInstance(L, cls, vp, std::move(owner), true);
    }
}

template <class T>
void PushShared(lua_State* L, std::shared_ptr<T> p, bool keepIdentity) {
    static_assert(!EngineObject<T>, "engine objects are owned by the engine; push them as pointers");
    if (!p) {
        lua_pushnil(L);
        return;
    }
    auto [cls, vp] = ResolveInstance(L, p.get());
    PushInstance(L, cls, vp, std::shared_ptr<void>(p, vp), keepIdentity);
}

}  // namespace detail

// ---- registered classes by value (the fallback for class types) --------------------------------

template <class T>
struct Stack {
    static_assert(std::is_class_v<T>, "no script conversion for this type");
    static constexpr bool kRegisteredClass = true;
    static constexpr const char* kName = "object";
    static bool Is(lua_State* L, int idx) {
        T* p = nullptr;
        return detail::CastTo(L, idx, p) == CastResult::Ok;
    }
    static T Get(lua_State* L, int idx) {
        T* p = nullptr;
        if (detail::CastTo(L, idx, p) != CastResult::Ok) ArgError(L, idx, detail::ClassName<T>(L));
        return *p;
    }
    static void Push(lua_State* L, const T& v) { detail::PushShared(L, std::make_shared<T>(v), false); }
};

template <class T>
concept RegisteredClass = requires {
    Stack<T>::kRegisteredClass;
};

// ---- pointers to engine objects and registered classes ------------------------------------------

template <class T>
requires(std::is_class_v<std::remove_const_t<T>>) struct Stack<T*> {
    using U = std::remove_const_t<T>;
    static constexpr const char* kName = "object";
    static bool Is(lua_State* L, int idx) {
        U* p = nullptr;
        return detail::CastTo(L, idx, p) != CastResult::Mismatch;
    }
    // nil and destroyed engine objects read as null.
    static T* Get(lua_State* L, int idx) {
        U* p = nullptr;
        CastResult r = detail::CastTo(L, idx, p);
        if (r == CastResult::Mismatch) ArgError(L, idx, detail::ClassName<U>(L));
        return r == CastResult::Ok ? p : nullptr;
    }
    static void Push(lua_State* L, T* p) { detail::PushPointer(L, const_cast<U*>(p)); }
};

template <class T>
struct Stack<vessa::Ref<T>> {
    static constexpr const char* kName = "object";
    static bool Is(lua_State* L, int idx) { return Stack<T*>::Is(L, idx); }
    static vessa::Ref<T> Get(lua_State* L, int idx) { return vessa::Ref<T>(Stack<T*>::Get(L, idx)); }
    static void Push(lua_State* L, const vessa::Ref<T>& r) { detail::PushPointer(L, r.Get()); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
    static constexpr const char* kName = "object";
    static bool Is(lua_State* L, int idx) { return Stack<T*>::Is(L, idx); }
    static std::shared_ptr<T> Get(lua_State* L, int idx) {
        T* p = Stack<T*>::Get(L, idx);
        if (!p) return {};
        Box* b = ToBox(L, idx);
        if (b->owner) return std::shared_ptr<T>(b->owner, p);
        if constexpr (detail::SharedFromThis<T>) {
            if (auto s = p->weak_from_this().lock()) return std::shared_ptr<T>(s, p);
        }
        return std::shared_ptr<T>(std::shared_ptr<void>(), p);  // not owned by anyone we know
    }
    static void Push(lua_State* L, const std::shared_ptr<T>& p) { detail::PushShared(L, p, true); }
};

template <class T>
struct Stack<std::unique_ptr<T>> {
    static void Push(lua_State* L, std::unique_ptr<T> p) {
        detail::PushShared(L, std::shared_ptr<T>(std::move(p)), true);
    }
};

// ---- numbers ------------------------------------------------------------------------------------

template <detail::Integer T>
struct Stack<T> {
    static constexpr const char* kName = "number";
    static constexpr bool kBoxed = sizeof(T) == 8 && !std::is_same_v<T, lua_Integer>;
    static bool Is(lua_State* L, int idx) {
        int t = lua_type(L, idx);
        if (t == LUA_TNUMBER) return true;
        if constexpr (sizeof(T) == 8)
            return t == LUA_TUSERDATA && (ToInt64Box(L, idx) || ToUInt64Box(L, idx));
        return false;
    }
    static T Get(lua_State* L, int idx) {
        if (lua_type(L, idx) == LUA_TNUMBER) {
            if (lua_isinteger(L, idx)) return static_cast<T>(lua_tointeger(L, idx));
            return detail::FloatToInteger<T>(lua_tonumber(L, idx));
        }
        if constexpr (sizeof(T) == 8) {
            if (auto* s = ToInt64Box(L, idx)) return static_cast<T>(*s);
            if (auto* u = ToUInt64Box(L, idx)) return static_cast<T>(*u);
        }
        ArgError(L, idx, "number");
    }
    static void Push(lua_State* L, T v) {
        if constexpr (kBoxed && std::is_signed_v<T>) {
            PushInt64(L, v);
        } else if constexpr (sizeof(T) == 8 && std::is_unsigned_v<T>) {
            PushUInt64(L, v);
        } else {
            lua_pushinteger(L, static_cast<lua_Integer>(v));
        }
    }
};

template <std::floating_point T>
struct Stack<T> {
    static constexpr const char* kName = "number";
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
    static T Get(lua_State* L, int idx) {
        if (lua_type(L, idx) != LUA_TNUMBER) ArgError(L, idx, "number");
        double d = lua_tonumber(L, idx);
        if constexpr (std::is_same_v<T, float>) return detail::DoubleToFloat(d);
        return static_cast<T>(d);
    }
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <class T>
requires std::is_enum_v<T>
struct Stack<T> {
    using U = std::underlying_type_t<T>;
    static constexpr const char* kName = "number";
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
    static T Get(lua_State* L, int idx) {
        if (lua_type(L, idx) != LUA_TNUMBER) ArgError(L, idx, "number (enumeration value)");
        return static_cast<T>(Stack<U>::Get(L, idx));
    }
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(static_cast<U>(v))); }
};

template <>
struct Stack<bool> {
    static constexpr const char* kName = "boolean";
    static bool Is(lua_State* L, int idx) {
        return lua_type(L, idx) == LUA_TBOOLEAN || lua_isnoneornil(L, idx);
    }
    static bool Get(lua_State* L, int idx) {
        if (lua_type(L, idx) == LUA_TBOOLEAN) return lua_toboolean(L, idx);
        if (lua_isnoneornil(L, idx)) return false;
        ArgError(L, idx, "boolean");
    }
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
};

// ---- strings ------------------------------------------------------------------------------------

template <>
struct Stack<std::string_view> {
    static constexpr const char* kName = "string";
    static bool Is(lua_State* L, int idx) {
        return lua_type(L, idx) == LUA_TSTRING || lua_isnoneornil(L, idx);
    }
    static std::string_view Get(lua_State* L, int idx) {
        if (lua_type(L, idx) == LUA_TSTRING) {
            size_t len;
            const char* s = lua_tolstring(L, idx, &len);
            return {s, len};
        }
        if (lua_isnoneornil(L, idx)) return {};
        ArgError(L, idx, "string");
    }
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Stack<std::string> {
    static constexpr const char* kName = "string";
    static bool Is(lua_State* L, int idx) { return Stack<std::string_view>::Is(L, idx); }
    static std::string Get(lua_State* L, int idx) {
        return std::string(Stack<std::string_view>::Get(L, idx));
    }
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Stack<const char*> {
    static constexpr const char* kName = "string";
    static bool Is(lua_State* L, int idx) { return Stack<std::string_view>::Is(L, idx); }
    static const char* Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return nullptr;
        return Stack<std::string_view>::Get(L, idx).data();
    }
    static void Push(lua_State* L, const char* v) {
        if (v) {
            lua_pushstring(L, v);
        } else {
            lua_pushnil(L);
        }
    }
};

template <>
struct Stack<char*> : Stack<const char*> {};

template <>
struct Stack<void*> {
    static constexpr const char* kName = "light userdata";
    static bool Is(lua_State* L, int idx) { return lua_islightuserdata(L, idx) || lua_isnoneornil(L, idx); }
    static void* Get(lua_State* L, int idx) {
        if (lua_islightuserdata(L, idx)) return lua_touserdata(L, idx);
        if (lua_isnoneornil(L, idx)) return nullptr;
        ArgError(L, idx, "light userdata");
    }
    static void Push(lua_State* L, void* p) { lua_pushlightuserdata(L, p); }
};

// ---- handles and dynamic values -----------------------------------------------------------------

template <>
struct Stack<Handle> {
    static constexpr const char* kName = "any";
    static bool Is(lua_State*, int) { return true; }
    static Handle Get(lua_State* L, int idx) { return Handle(L, idx); }
    static void Push(lua_State* L, const Handle& h) { h.Push(L); }
};

template <>
struct Stack<Value> {
    static constexpr const char* kName = "any";
    static bool Is(lua_State*, int) { return true; }
    static Value Get(lua_State* L, int idx) { return Value::FromStack(L, idx); }
    static void Push(lua_State* L, const Value& v) { v.Push(L); }
};

template <>
struct Stack<FunctionHandle> {
    static constexpr const char* kName = "function";
    static bool Is(lua_State* L, int idx) { return lua_isfunction(L, idx) || lua_isnoneornil(L, idx); }
    static FunctionHandle Get(lua_State* L, int idx);
    static void Push(lua_State* L, const FunctionHandle& h);
};

template <>
struct Stack<TableHandle> {
    static constexpr const char* kName = "table";
    static bool Is(lua_State* L, int idx) { return lua_istable(L, idx) || lua_isnoneornil(L, idx); }
    static TableHandle Get(lua_State* L, int idx);
    static void Push(lua_State* L, const TableHandle& h);
};

// ---- parameters ---------------------------------------------------------------------------------

template <class P>
struct Arg {
    using D = std::remove_cvref_t<P>;
    using Holder = decltype(Stack<D>::Get(nullptr, 0));
    static constexpr bool kConsumes = true;
    static constexpr const char* Name() { return Stack<D>::kName; }
    static bool Is(lua_State* L, int idx) { return Stack<D>::Is(L, idx); }
    static Holder Get(lua_State* L, int idx) { return Stack<D>::Get(L, idx); }
    static decltype(auto) Pass(Holder& h) {
        if constexpr (std::is_reference_v<P>) {
            return (h);
        } else {
            return std::move(h);
        }
    }
};

// References to registered classes: the object itself, never nil.
template <class P>
requires(std::is_reference_v<P>&& RegisteredClass<std::remove_cvref_t<P>>) struct Arg<P> {
    using D = std::remove_cvref_t<P>;
    using Holder = D*;
    static constexpr bool kConsumes = true;
    static constexpr const char* Name() { return "object"; }
    static bool Is(lua_State* L, int idx) {
        D* p = nullptr;
        return detail::CastTo(L, idx, p) == CastResult::Ok;
    }
    static Holder Get(lua_State* L, int idx) {
        D* p = nullptr;
        if (detail::CastTo(L, idx, p) != CastResult::Ok) ArgError(L, idx, detail::ClassName<D>(L));
        return p;
    }
    static P Pass(Holder& h) { return *h; }
};

template <>
struct Arg<lua_State*> {
    using Holder = lua_State*;
    static constexpr bool kConsumes = false;
    static constexpr const char* Name() { return ""; }
    static bool Is(lua_State*, int) { return true; }
    static Holder Get(lua_State* L, int) { return L; }
    static Holder Pass(Holder h) { return h; }
};

template <>
struct Arg<State*> {
    using Holder = State*;
    static constexpr bool kConsumes = false;
    static constexpr const char* Name() { return ""; }
    static bool Is(lua_State*, int) { return true; }
    static Holder Get(lua_State* L, int);
    static Holder Pass(Holder h) { return h; }
};

template <>
struct Arg<State&> : Arg<State*> {
    static State& Pass(Holder h) { return *h; }
};

// ---- results ------------------------------------------------------------------------------------

template <class R>
struct Results {
    using D = std::remove_cvref_t<R>;
    static int Push(lua_State* L, R&& r) {
        if constexpr (std::is_lvalue_reference_v<R> && RegisteredClass<D>) {
            Stack<D*>::Push(L, &r);  // a reference to an object is that object, not a copy
        } else {
            Stack<D>::Push(L, std::forward<R>(r));
        }
        return 1;
    }
};

template <class... T>
struct Results<std::tuple<T...>> {
    static int Push(lua_State* L, std::tuple<T...>&& r) {
        std::apply([L](auto&... v) { (Stack<std::remove_cvref_t<decltype(v)>>::Push(L, v), ...); }, r);
        return static_cast<int>(sizeof...(T));
    }
};

// The result of a typed function that pushed its script results itself (raw stack work, e.g. a
// decoder building a table in place): `count` values on top of the stack are the results.
struct Pushed {
    int count = 0;
};
template <>
struct Results<Pushed> {
    static int Push(lua_State*, Pushed&& p) { return p.count; }
};

// Convenience: push any value by its Stack rule.
template <class T>
void Push(lua_State* L, const T& v) {
    Stack<std::remove_cvref_t<T>>::Push(L, v);
}

}  // namespace lua

#include "lua/Delegate.h"
#include "lua/StackContainers.h"
#include "lua/StackMath.h"
