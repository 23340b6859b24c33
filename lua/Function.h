// Callables built from C++ functions. FunctionCallable reads each parameter with its Arg rule, fills
// missing trailing arguments from Defaults, calls the function once and pushes the results; its
// Matches answers overload resolution by argument count and each argument's Lua type. Instance
// callables take `self` from argument 1 (a member function, or a function whose first parameter is
// the object); a destroyed engine object as self is a clear script error. Getter and setter
// callables serve properties and fields: getters read self at 1, setters self at 1 and the value
// at 3 (the __index / __newindex argument order).
#pragma once

#include <array>
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lua/Callable.h"
#include "lua/Stack.h"

namespace lua {

// Values for the last parameters of a function, used when scripts leave those arguments out:
//   .Method("Play", &Sound::Play, lua::Default(1.0f, false))
template <class... T>
struct Defaults {
    std::tuple<T...> values;
};
template <class... T>
Defaults<std::decay_t<T>...> Default(T&&... v) {
    return {{std::forward<T>(v)...}};
}

// Picks one overload of an overloaded C++ function for registration:
//   .Method("Kind", lua::Overload<std::string(double) const>(&Counter::Kind))
//   .StaticMethod("Parse", lua::Overload<int(std::string_view)>(&Util::Parse))
template <class Sig, class C>
constexpr Sig C::*Overload(Sig C::*f) {
    return f;
}
template <class Sig>
constexpr Sig* Overload(Sig* f) {
    return f;
}

namespace detail {

template <class... T>
struct TypeList {};

// Signature of a callable: Ret, Args (TypeList) and Class (void for free functions and lambdas).
template <class F>
struct FnSig;
template <class R, class... A>
struct FnSig<R (*)(A...)> {
    using Ret = R;
    using Args = TypeList<A...>;
    using Class = void;
};
template <class R, class... A>
struct FnSig<R (*)(A...) noexcept> : FnSig<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...)> {
    using Ret = R;
    using Args = TypeList<A...>;
    using Class = C;
};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...) const> : FnSig<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...) noexcept> : FnSig<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnSig<R (C::*)(A...) const noexcept> : FnSig<R (C::*)(A...)> {};

template <class M>
struct CallOperator;
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...)> {
    using Ptr = R (*)(A...);
};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const> : CallOperator<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) noexcept> : CallOperator<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const noexcept> : CallOperator<R (C::*)(A...)> {};

// Lambdas and other function objects: the signature of their call operator, as a free function.
template <class F>
requires requires {
    &F::operator();
}
struct FnSig<F> : FnSig<typename CallOperator<decltype(&F::operator())>::Ptr> {};

// Self parameter of an instance function given as a free function or lambda: T&, const T& or T*.
template <class P>
using SelfOf = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<P>>>;

enum class SelfKind { None, Member, FirstParam };

template <class Self>
Self* SelfAt(lua_State* L, int idx, const std::string& member) {
    Self* p = nullptr;
    switch (CastTo(L, idx, p)) {
        case CastResult::Ok:
            return p;
        case CastResult::Dead:
            luaL_error(L, "%s: the %s object has been destroyed", member.c_str(), ClassName<Self>(L).c_str());
            break;
        default:
            luaL_error(L, "%s: self must be a %s, got %s (call methods with ':')", member.c_str(),
                       ClassName<Self>(L).c_str(), TypeNameAt(L, idx).c_str());
    }
    return nullptr;
}

template <class... P>
constexpr int ConsumedCount() {
    return (0 + ... + (Arg<P>::kConsumes ? 1 : 0));
}

// Per parameter: its Lua argument position (first = `first`), and its index among the consumed.
template <class... P>
constexpr std::array<int, sizeof...(P)> Positions(int first) {
    std::array<int, sizeof...(P)> pos{};
    int i = 0, at = first;
    ((pos[i++] = Arg<P>::kConsumes ? at++ : 0), ...);
    return pos;
}

template <class Ret, class Self, bool kPointerSelf, SelfKind kSelf, class F, class... A>
decltype(auto) CallTarget(F& fn, Self* self, A&&... a) {
    if constexpr (kSelf == SelfKind::Member) {
        return (self->*fn)(std::forward<A>(a)...);
    } else if constexpr (kSelf == SelfKind::FirstParam) {
        if constexpr (kPointerSelf) {
            return fn(self, std::forward<A>(a)...);
        } else {
            return fn(*self, std::forward<A>(a)...);
        }
    } else {
        return fn(std::forward<A>(a)...);
    }
}

template <SelfKind kSelf, class Self, bool kPointerSelf, class F, class R, class Defs, class... P>
class FunctionCallable;

template <SelfKind kSelf, class Self, bool kPointerSelf, class F, class R, class... D, class... P>
class FunctionCallable<kSelf, Self, kPointerSelf, F, R, Defaults<D...>, P...> : public Callable {
public:
    FunctionCallable(std::string name, F fn, Defaults<D...> defs)
        : Callable(std::move(name)), fn_(std::move(fn)), defaults_(std::move(defs)) {}

    int Invoke(lua_State* L) override { return Run(L, std::index_sequence_for<P...>{}); }

    bool Matches(lua_State* L) const override {
        int top = lua_gettop(L);
        int nargs = top - kBase;
        if (nargs < kRequired || nargs > kCount) return false;
        if constexpr (kSelf != SelfKind::None) {
            // A destroyed object still matches, so the call reports it as destroyed.
            Self* p = nullptr;
            CastResult r = CastTo(L, 1, p);
            if (r == CastResult::Mismatch || r == CastResult::Nil) return false;
        }
        return MatchAll(L, top, std::index_sequence_for<P...>{});
    }

    std::string Signature() const override {
        std::string s;
        [[maybe_unused]] auto add = [&s](bool consumes, const char* name) {
            if (!consumes) return;
            if (!s.empty()) s += ", ";
            s += name;
        };
        (add(Arg<P>::kConsumes, Arg<P>::Name()), ...);
        return "(" + s + ")";
    }

private:
    static constexpr int kBase = kSelf == SelfKind::None ? 0 : 1;
    static constexpr int kCount = ConsumedCount<P...>();
    static constexpr int kDefaults = static_cast<int>(sizeof...(D));
    static constexpr int kRequired = kCount - kDefaults;
    static_assert(kDefaults <= kCount, "more defaults than parameters");
    static constexpr std::array<int, sizeof...(P)> kPos = Positions<P...>(kBase + 1);

    template <size_t I>
    bool MatchOne(lua_State* L, int top) const {
        using Pi = std::tuple_element_t<I, std::tuple<P...>>;
        if constexpr (!Arg<Pi>::kConsumes) {
            return true;
        } else {
            return kPos[I] > top || Arg<Pi>::Is(L, kPos[I]);
        }
    }
    template <size_t... I>
    bool MatchAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int top, std::index_sequence<I...>) const {
        return (true && ... && MatchOne<I>(L, top));
    }

    template <size_t I>
    typename Arg<std::tuple_element_t<I, std::tuple<P...>>>::Holder Read(lua_State* L, int top) const {
        using Pi = std::tuple_element_t<I, std::tuple<P...>>;
        using H = typename Arg<Pi>::Holder;
        if constexpr (Arg<Pi>::kConsumes) {
            constexpr int k = kPos[I] - kBase - 1;  // index among the consumed parameters
            if constexpr (k >= kRequired) {
                if (kPos[I] > top) return H(std::get<k - kRequired>(defaults_.values));
            }
        }
        return Arg<Pi>::Get(L, kPos[I]);
    }

    template <size_t... I>
    int Run(lua_State* L, std::index_sequence<I...>) {
        int top = lua_gettop(L);
        int nargs = top - kBase;
        if (nargs < kRequired || nargs > kCount) {
            if (kRequired == kCount) {
                return luaL_error(L, "%s takes %d argument(s), got %d", name().c_str(), kCount, nargs);
            }
            return luaL_error(L, "%s takes %d to %d argument(s), got %d", name().c_str(), kRequired, kCount,
                              nargs);
        }
        Self* self = nullptr;
        if constexpr (kSelf != SelfKind::None) self = SelfAt<Self>(L, 1, name());
        std::tuple<typename Arg<P>::Holder...> held{Read<I>(L, top)...};
        int n = 0;
        if constexpr (std::is_void_v<R>) {
            CallTarget<R, Self, kPointerSelf, kSelf>(fn_, self, Arg<P>::Pass(std::get<I>(held))...);
        } else {
            n = Results<R>::Push(
                L, CallTarget<R, Self, kPointerSelf, kSelf>(fn_, self, Arg<P>::Pass(std::get<I>(held))...));
        }
        assert(lua_gettop(L) == top + n && "binding function left the stack unbalanced");
        return n;
    }

    F fn_;
    Defaults<D...> defaults_;
};

template <class F, class Defs, class Ret, class... A>
std::unique_ptr<Callable> MakeStatic(std::string name, F fn, Defs defs, TypeList<A...>) {
    return std::make_unique<FunctionCallable<SelfKind::None, void, false, F, Ret, Defs, A...>>(
        std::move(name), std::move(fn), std::move(defs));
}

template <class F, class Defs, class Ret, class First, class... A>
std::unique_ptr<Callable> MakeFirstParamSelf(std::string name, F fn, Defs defs, TypeList<First, A...>) {
    using Self = SelfOf<First>;
    constexpr bool ptr = std::is_pointer_v<std::remove_cvref_t<First>>;
    return std::make_unique<FunctionCallable<SelfKind::FirstParam, Self, ptr, F, Ret, Defs, A...>>(
        std::move(name), std::move(fn), std::move(defs));
}

template <class F, class Defs, class Ret, class Cls, class... A>
std::unique_ptr<Callable> MakeMember(std::string name, F fn, Defs defs, TypeList<A...>) {
    return std::make_unique<FunctionCallable<SelfKind::Member, Cls, true, F, Ret, Defs, A...>>(
        std::move(name), std::move(fn), std::move(defs));
}

// A callable for a static function (any callable: all parameters come from the arguments).
template <class F, class Defs = Defaults<>>
std::unique_ptr<Callable> MakeFunction(std::string name, F fn, Defs defs = {}) {
    using S = FnSig<F>;
    return MakeStatic<F, Defs, typename S::Ret>(std::move(name), std::move(fn), std::move(defs),
                                                typename S::Args{});
}

// A callable for an instance method: a member function, or a callable taking the object first.
template <class F, class Defs = Defaults<>>
std::unique_ptr<Callable> MakeMethod(std::string name, F fn, Defs defs = {}) {
    using S = FnSig<F>;
    if constexpr (std::is_member_function_pointer_v<F>) {
        return MakeMember<F, Defs, typename S::Ret, typename S::Class>(std::move(name), std::move(fn),
                                                                       std::move(defs), typename S::Args{});
    } else {
        return MakeFirstParamSelf<F, Defs, typename S::Ret>(std::move(name), std::move(fn), std::move(defs),
                                                            typename S::Args{});
    }
}

template <class R, class... A>
class StdFunctionCallable : public Callable {
public:
    explicit StdFunctionCallable(std::function<R(A...)> f)
        : Callable("function"), inner_(MakeFunction("function", std::move(f))) {}
    int Invoke(lua_State* L) override { return inner_->Invoke(L); }

private:
    std::unique_ptr<Callable> inner_;
};

template <class R, class... A>
std::unique_ptr<Callable> MakeStdFunctionCallable(std::function<R(A...)> f) {
    return std::make_unique<StdFunctionCallable<R, A...>>(std::move(f));
}

template <class List>
struct FirstOf;
template <class X, class... Rest>
struct FirstOf<TypeList<X, Rest...>> {
    using type = X;
};
template <class List>
struct SecondOf;
template <class X, class Y, class... Rest>
struct SecondOf<TypeList<X, Y, Rest...>> {
    using type = Y;
};

// ---- properties ---------------------------------------------------------------------------------

// Reads a property of self (argument 1). G: a member function, a data member pointer, or a callable
// taking the object. Data members of class type are pushed as copies.
template <class T, class G>
class GetterCallable : public Callable {
public:
    GetterCallable(std::string name, G g) : Callable(std::move(name)), g_(std::move(g)) {}
    int Invoke(lua_State* L) override {
        if constexpr (std::is_member_object_pointer_v<G>) {
            using C = typename MemberClass<G>::type;
            C* self = SelfAt<C>(L, 1, name());
            using M = std::remove_cvref_t<decltype(self->*g_)>;
            Stack<M>::Push(L, self->*g_);
            return 1;
        } else if constexpr (std::is_member_function_pointer_v<G>) {
            using C = typename FnSig<G>::Class;
            C* self = SelfAt<C>(L, 1, name());
            return Results<typename FnSig<G>::Ret>::Push(L, (self->*g_)());
        } else {
            using First = typename FirstOf<typename FnSig<G>::Args>::type;
            using C = SelfOf<First>;
            C* self = SelfAt<C>(L, 1, name());
            if constexpr (std::is_pointer_v<std::remove_cvref_t<First>>) {
                return Results<typename FnSig<G>::Ret>::Push(L, g_(self));
            } else {
                return Results<typename FnSig<G>::Ret>::Push(L, g_(*self));
            }
        }
    }

private:
    G g_;
};

// The value a setter takes: the data member, the member function's parameter, or the second
// parameter of a callable taking the object first.
template <class S>
struct SetterValue {
    using type = typename SecondOf<typename FnSig<S>::Args>::type;
};
template <class C, class M>
requires std::is_function_v<M>
struct SetterValue<M C::*> {
    using type = typename FirstOf<typename FnSig<M C::*>::Args>::type;
};
template <class C, class M>
requires(!std::is_function_v<M>) struct SetterValue<M C::*> {
    using type = M;
};

// Writes a property of self (argument 1) from the value at argument 3.
template <class T, class S>
class SetterCallable : public Callable {
public:
    SetterCallable(std::string name, S s) : Callable(std::move(name)), s_(std::move(s)) {}
    int Invoke(lua_State* L) override {
        using V = typename SetterValue<S>::type;
        if constexpr (std::is_member_object_pointer_v<S>) {
            using C = typename MemberClass<S>::type;
            C* self = SelfAt<C>(L, 1, name());
            typename Arg<V>::Holder h = Arg<V>::Get(L, 3);
            self->*s_ = Arg<V>::Pass(h);
        } else if constexpr (std::is_member_function_pointer_v<S>) {
            using C = typename FnSig<S>::Class;
            C* self = SelfAt<C>(L, 1, name());
            typename Arg<V>::Holder h = Arg<V>::Get(L, 3);
            (self->*s_)(Arg<V>::Pass(h));
        } else {
            T* self = SelfAt<T>(L, 1, name());
            typename Arg<V>::Holder h = Arg<V>::Get(L, 3);
            if constexpr (std::is_invocable_v<S&, T*, decltype(Arg<V>::Pass(h))>) {
                s_(self, Arg<V>::Pass(h));
            } else {
                s_(*self, Arg<V>::Pass(h));
            }
        }
        return 0;
    }

private:
    S s_;
};

// Static properties: G is a nullary callable or a pointer to a variable; setters take the value at 3.
template <class G>
class StaticGetterCallable : public Callable {
public:
    StaticGetterCallable(std::string name, G g) : Callable(std::move(name)), g_(std::move(g)) {}
    int Invoke(lua_State* L) override {
        if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>) {
            Stack<std::remove_cv_t<std::remove_pointer_t<G>>>::Push(L, *g_);
            return 1;
        } else {
            return Results<typename FnSig<G>::Ret>::Push(L, g_());
        }
    }

private:
    G g_;
};

template <class S>
class StaticSetterCallable : public Callable {
public:
    StaticSetterCallable(std::string name, S s) : Callable(std::move(name)), s_(std::move(s)) {}
    int Invoke(lua_State* L) override {
        if constexpr (std::is_pointer_v<S> && !std::is_function_v<std::remove_pointer_t<S>>) {
            using V = std::remove_pointer_t<S>;
            typename Arg<V>::Holder h = Arg<V>::Get(L, 3);
            *s_ = Arg<V>::Pass(h);
        } else {
            using V = typename FirstOf<typename FnSig<S>::Args>::type;
            typename Arg<V>::Holder h = Arg<V>::Get(L, 3);
            s_(Arg<V>::Pass(h));
        }
        return 0;
    }

private:
    S s_;
};

}  // namespace detail

}  // namespace lua
