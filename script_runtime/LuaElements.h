// An argument list that a script builds (LuaElements.New(...)) and hands to a framework component,
// which reads it with typed reads. Values are kept as the script gave them: numbers as doubles,
// booleans, texts, engine objects (weakly: a destroyed one reads null), the engine value types
// (Vector2/3/4, Quaternion, Color, Rect) and, for anything else, a handle on the script value.
//
// Typed reads convert a script number only to the integer types and to float, by one rule for every
// input: truncate toward zero (NaN gives 0); clamp to the 64-bit range of the target's signedness
// (an unsigned target takes a negative value as its signed 64-bit two's complement); keep the
// target's low bits. So 300 reads as Byte 44, -1 as UInt32 4294967295, 3e9 as Int32 -1294967296,
// 1e30 as Int64 INT64_MAX. Float rounds to the nearest float (beyond its range: infinity). A number never
// reads as bool, double or a vector. A read past the end gives the default given (or T's default); a negative
// index, a released list, a value of another type, or null for a type that cannot be null is a read error:
// TryGetArg gives none, GetArg throws ReadError (a script error when a script caused the read). Main thread
// only.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "lua/Value.h"

struct lua_State;

namespace Game::Vek {

namespace detail {
template <class T, class V>
struct IsAlternative : std::false_type {};
template <class T, class... A>
struct IsAlternative<T, std::variant<A...>> : std::bool_constant<(std::is_same_v<T, A> || ...)> {};
}  // namespace detail

class LuaElements {
public:
    using Element = std::variant<std::monostate, double, bool, std::string, vessa::Ref<vessa::Object>,
                                 vessa::Vector2, vessa::Vector3, vessa::Vector4, vessa::Quaternion,
                                 vessa::Color, vessa::Rect, lua::Value>;

    class ReadError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    LuaElements() : args_(std::vector<Element>{}) {}
    explicit LuaElements(std::vector<Element> args) : args_(std::move(args)) {}

    // Script side: the values at stack positions first..top.
    static std::vector<Element> FromStack(lua_State* L, int first);
    void SetArgs(std::vector<Element> args) { args_ = std::move(args); }
    void Release() { args_.reset(); }
    bool released() const { return !args_; }

    int ArgCount() const { return args_ ? static_cast<int>(args_->size()) : 0; }
    // The value, unconverted; null past the end. Throws ReadError on a negative index or a released list.
    const Element& GetArg(int intIndex) const;
    Element GetArg(int intIndex, const Element& normal) const;
    // Null when the list is released or empty or startIndex >= its length; a negative index throws.
    std::optional<std::vector<Element>> GetArgs(int startIndex) const;

    // Typed reads (see the header comment).
    template <class T>
    std::optional<T> TryGetArg(int intIndex, std::optional<T> normal = std::nullopt) const;
    template <class T>
    T GetArg(int intIndex) const {
        return Required<T>(TryGetArg<T>(intIndex), intIndex);
    }
    template <class T>
    T GetArg(int intIndex, const T& normal) const {
        return Required<T>(TryGetArg<T>(intIndex, normal), intIndex);
    }

    // The conversion rule for a script number, by target type; none for a type numbers never become.
    template <class T>
    static std::optional<T> ConvertNumber(double x);

private:
    static int64_t TruncateSigned(double x);
    static uint64_t TruncateUnsigned(double x);
    template <class T>
    static T Required(std::optional<T> v, int intIndex) {
        if (!v)
            throw ReadError("LuaElements: cannot read argument " + std::to_string(intIndex) +
                            " as the type asked");
        return std::move(*v);
    }
    template <class T>
    static std::optional<T> Take(const Element& e);
    template <class T>
    static constexpr bool IsElementType = detail::IsAlternative<T, Element>::value;

    std::optional<std::vector<Element>> args_;  // none once released
};

// ---- templates ----------------------------------------------------------------------------------

template <class T>
std::optional<T> LuaElements::ConvertNumber(double x) {
    if constexpr (std::is_same_v<T, float>) {
        constexpr double kMax = std::numeric_limits<float>::max();
        if (x > kMax) return std::numeric_limits<float>::infinity();
        if (x < -kMax) return -std::numeric_limits<float>::infinity();
        return static_cast<float>(x);  // NaN stays NaN
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // Signed targets clamp to the signed 64-bit range; unsigned ones take negative values as
        // their signed 64-bit two's complement and clamp the rest to the unsigned range. Then T's
        // low bits are kept.
        uint64_t bits =
            std::is_signed_v<T> || x < 0 ? static_cast<uint64_t>(TruncateSigned(x)) : TruncateUnsigned(x);
        if constexpr (std::is_signed_v<T>) {
            using U = std::make_unsigned_t<T>;
            return static_cast<T>(static_cast<U>(bits));
        } else {
            return static_cast<T>(bits);
        }
    } else {
        return std::nullopt;
    }
}

template <class T>
std::optional<T> LuaElements::Take(const Element& e) {
    if (const double* d = std::get_if<double>(&e)) return ConvertNumber<T>(*d);
    if constexpr (std::is_pointer_v<T> &&
                  std::is_base_of_v<vessa::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        using O = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (std::holds_alternative<std::monostate>(e)) return T(nullptr);
        if (const auto* r = std::get_if<vessa::Ref<vessa::Object>>(&e)) {
            vessa::Object* o = r->Get();
            if (!o) return T(nullptr);  // destroyed: null, as the engine reads it
            if (o->Is<O>()) return static_cast<T>(o);
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, lua::Value>) {
        if (std::holds_alternative<std::monostate>(e)) return lua::Value();
        if (const auto* v = std::get_if<lua::Value>(&e)) return *v;
        return std::nullopt;
    } else if constexpr (IsElementType<T>) {
        if (const T* v = std::get_if<T>(&e)) return *v;
        return std::nullopt;  // null for a type that cannot be null, or another type
    } else {
        return std::nullopt;  // no element is ever of this type
    }
}

template <class T>
std::optional<T> LuaElements::TryGetArg(int intIndex, std::optional<T> normal) const {
    if (!args_ || intIndex < 0) return std::nullopt;
    if (static_cast<size_t>(intIndex) < args_->size())
        return Take<T>((*args_)[static_cast<size_t>(intIndex)]);
    if (normal) return normal;
    return T{};
}

}  // namespace Game::Vek
