// Conversions from an untyped FieldValue to the C++ type of a registered field. Each supported
// member type has a FieldCodec<M>::Read that returns false (leaving the member unchanged) when the
// value does not fit: a text for an int, a list of the wrong length, an integer out of range.
// Supported: bool, integers and enums, float and double, std::string, Vector2/3/4, Quaternion,
// Color, Color32, Rect, AnimationCurve, Gradient, Ref<U> to objects of the template (a reference to
// a game object fills a component handle with that object's component of the handle's type) or to
// assets (an asset reference), std::vector<E> and std::array<E, N> of any of these, and records:
// structs that declare `using TemplateRecord = void;` and register their fields in RecordFields<T>.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/log/Debug.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/serialize/FieldValue.h"

namespace vessa {

// Resolves template references while fields are applied (the template builder implements it).
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object a reference names, or null when it names nothing.
    virtual Object* Resolve(const ObjectPath& ref) const = 0;
    // The asset an asset reference names, of the kind it names; null when there is none.
    virtual Object* ResolveAsset(const AssetPath& ref) const {
        (void)ref;
        return nullptr;
    }
};

template <class M, class Enable = void>
struct FieldCodec;

namespace detail {
inline bool ReadNumber(const FieldValue& v, double& out) {
    if (auto* d = v.get_if<double>()) {
        out = *d;
        return true;
    }
    if (auto* i = v.get_if<int64_t>()) {
        out = static_cast<double>(*i);
        return true;
    }
    return false;
}
// A list of exactly `min`..`max` numbers.
inline const std::vector<double>* ReadList(const FieldValue& v, size_t min, size_t max) {
    auto* list = v.get_if<std::vector<double>>();
    return list && list->size() >= min && list->size() <= max ? list : nullptr;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static bool Read(const FieldValue& v, bool& out, const FieldContext&) {
        if (auto* b = v.get_if<bool>()) {
            out = *b;
            return true;
        }
        if (auto* i = v.get_if<int64_t>(); i && (*i == 0 || *i == 1)) {
            out = *i == 1;
            return true;
        }
        return false;
    }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static bool Read(const FieldValue& v, M& out, const FieldContext&) {
        long double x;
        if (auto* i = v.get_if<int64_t>()) {
            x = static_cast<long double>(*i);
        } else if (auto* d = v.get_if<double>(); d && std::isfinite(*d) && std::floor(*d) == *d) {
            x = *d;  // a whole number written as 2.0 still fills an int
        } else {
            return false;
        }
        if (x < static_cast<long double>(std::numeric_limits<M>::min()) ||
            x > static_cast<long double>(std::numeric_limits<M>::max()))
            return false;
        out = static_cast<M>(x);
        return true;
    }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static bool Read(const FieldValue& v, M& out, const FieldContext& c) {
        std::underlying_type_t<M> raw{};
        if (!FieldCodec<std::underlying_type_t<M>>::Read(v, raw, c)) return false;
        out = static_cast<M>(raw);
        return true;
    }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static bool Read(const FieldValue& v, M& out, const FieldContext&) {
        double d;
        if (!detail::ReadNumber(v, d)) return false;
        out = static_cast<M>(d);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const FieldValue& v, std::string& out, const FieldContext&) {
        auto* s = v.get_if<std::string>();
        if (!s) return false;
        out = *s;
        return true;
    }
};

template <>
struct FieldCodec<Vector2> {
    static bool Read(const FieldValue& v, Vector2& out, const FieldContext&) {
        auto* l = detail::ReadList(v, 2, 2);
        if (!l) return false;
        out = Vector2(float((*l)[0]), float((*l)[1]));
        return true;
    }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const FieldValue& v, Vector3& out, const FieldContext&) {
        auto* l = detail::ReadList(v, 3, 3);
        if (!l) return false;
        out = Vector3(float((*l)[0]), float((*l)[1]), float((*l)[2]));
        return true;
    }
};

template <>
struct FieldCodec<Vector4> {
    static bool Read(const FieldValue& v, Vector4& out, const FieldContext&) {
        auto* l = detail::ReadList(v, 4, 4);
        if (!l) return false;
        out = Vector4(float((*l)[0]), float((*l)[1]), float((*l)[2]), float((*l)[3]));
        return true;
    }
};

template <>
struct FieldCodec<Quaternion> {
    static bool Read(const FieldValue& v, Quaternion& out, const FieldContext&) {
        auto* l = detail::ReadList(v, 4, 4);
        if (!l) return false;
        out = Quaternion(float((*l)[0]), float((*l)[1]), float((*l)[2]), float((*l)[3]));
        return true;
    }
};

template <>
struct FieldCodec<Rect> {
    static bool Read(const FieldValue& v, Rect& out, const FieldContext&) {
        auto* l = detail::ReadList(v, 4, 4);
        if (!l) return false;
        out = Rect(float((*l)[0]), float((*l)[1]), float((*l)[2]), float((*l)[3]));
        return true;
    }
};

// Colours: [r, g, b] or [r, g, b, a]; a missing alpha is opaque.
template <>
struct FieldCodec<Color> {
    static bool Read(const FieldValue& v, Color& out, const FieldContext&) {
        auto* l = detail::ReadList(v, 3, 4);
        if (!l) return false;
        out = Color(float((*l)[0]), float((*l)[1]), float((*l)[2]), l->size() == 4 ? float((*l)[3]) : 1.0f);
        return true;
    }
};

// Byte colours: each channel 0..255.
template <>
struct FieldCodec<Color32> {
    static bool Read(const FieldValue& v, Color32& out, const FieldContext&) {
        auto* l = detail::ReadList(v, 3, 4);
        if (!l) return false;
        uint8_t ch[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < l->size(); ++i) {
            double x = (*l)[i];
            if (!(x >= 0 && x <= 255)) return false;
            ch[i] = static_cast<uint8_t>(std::lround(x));
        }
        out = Color32(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
};

template <class U>
struct FieldCodec<Ref<U>> {
    static bool Read(const FieldValue& v, Ref<U>& out, const FieldContext& c) {
        if (v.isNull()) {
            out = nullptr;
            return true;
        }
        Object* o = nullptr;
        if (auto* asset = v.get_if<AssetPath>()) {
            o = c.ResolveAsset(*asset);
        } else if (auto* ref = v.get_if<ObjectPath>()) {
            o = c.Resolve(*ref);
        }
        if (!o) return false;
        if (o->GetType().IsA(U::StaticType())) {
            out = static_cast<U*>(o);
            return true;
        }
        if constexpr (std::is_base_of_v<Component, U>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (Component* comp = go->GetComponent(U::StaticType())) {
                    out = static_cast<U*>(comp);
                    return true;
                }
            }
        }
        return false;
    }
};

template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const FieldValue& v, AnimationCurve& out, const FieldContext&) {
        auto* curve = v.get_if<AnimationCurve>();
        if (!curve) return false;
        out = *curve;
        return true;
    }
};

template <>
struct FieldCodec<Gradient> {
    static bool Read(const FieldValue& v, Gradient& out, const FieldContext&) {
        auto* g = v.get_if<Gradient>();
        if (!g) return false;
        out = *g;
        return true;
    }
};

template <class M>
concept TemplateRecordType = requires {
    typename M::TemplateRecord;
};

// The fields of one record type, by name (process-wide, like FieldRegistry; main thread only):
//
//     RecordFields<DelayData>::Register("DelayTime", &DelayData::DelayTime);
//
// A record value sets the named fields in order over the record's defaults; an unknown name or a
// value that does not fit is logged and skipped, as a component's field would be.
template <class T>
class RecordFields {
public:
    using Setter = std::function<bool(T&, const FieldValue&, const FieldContext&)>;

    template <class M>
    static void Register(std::string name, M T::*member) {
        Table()[std::move(name)] = [member](T& t, const FieldValue& v, const FieldContext& c) {
            return FieldCodec<M>::Read(v, t.*member, c);
        };
    }
    static void Register(std::string name, Setter setter) { Table()[std::move(name)] = std::move(setter); }
    static bool Has(const std::string& name) { return Table().contains(name); }

    static bool Read(const FieldRecord& record, T& out, const FieldContext& c) {
        auto& table = Table();
        for (const auto& [name, value] : record.fields) {
            auto it = table.find(name);
            if (it == table.end()) {
                Debug::LogWarning("Record field '" + name + "' does not exist");
                continue;
            }
            if (!it->second(out, value, c))
                Debug::LogWarning("Record field '" + name + "' cannot take the " + value.kindName() +
                                  " value given");
        }
        return true;
    }

private:
    static std::map<std::string, Setter>& Table() {
        static std::map<std::string, Setter> table;
        return table;
    }
};

template <TemplateRecordType M>
struct FieldCodec<M> {
    static bool Read(const FieldValue& v, M& out, const FieldContext& c) {
        auto* r = v.get_if<FieldRecord>();
        if (!r) return false;
        M value{};
        RecordFields<M>::Read(*r, value, c);
        out = std::move(value);
        return true;
    }
};

namespace detail {
// Reads the entries of a list value (numbers, or values of any kind) one by one into `put(i, value)`;
// false when v is no list or an entry does not fit. A null entry of a list of records is an error of
// the template: it is skipped with one log line for the list.
template <class E, class Put>
bool ReadEntries(const FieldValue& v, const FieldContext& c, size_t* count, Put&& put) {
    if (auto* nums = v.get_if<std::vector<double>>()) {
        *count = nums->size();
        for (size_t i = 0; i < nums->size(); ++i) {
            E e{};
            if (!FieldCodec<E>::Read(FieldValue((*nums)[i]), e, c)) return false;
            put(std::move(e));
        }
        return true;
    }
    auto* list = v.get_if<FieldList>();
    if (!list) return false;
    *count = list->items.size();
    int skipped = 0;
    for (const FieldValue& item : list->items) {
        if constexpr (TemplateRecordType<E>) {
            if (item.isNull()) {
                ++skipped;
                continue;
            }
        }
        E e{};
        if (!FieldCodec<E>::Read(item, e, c)) return false;
        put(std::move(e));
    }
    if (skipped > 0)
        Debug::LogWarning("A list of records holds " + std::to_string(skipped) + " null entr" +
                          (skipped == 1 ? "y" : "ies") + "; skipped");
    return true;
}
}  // namespace detail

// A list of values: a list of numbers for numeric entries, else a list of any values.
template <class E>
struct FieldCodec<std::vector<E>> {
    static bool Read(const FieldValue& v, std::vector<E>& out, const FieldContext& c) {
        std::vector<E> result;
        size_t count = 0;
        if (!detail::ReadEntries<E>(v, c, &count, [&](E&& e) { result.push_back(std::move(e)); }))
            return false;
        out = std::move(result);
        return true;
    }
};

// A fixed-size array: a list of exactly N entries.
template <class E, size_t N>
struct FieldCodec<std::array<E, N>> {
    static bool Read(const FieldValue& v, std::array<E, N>& out, const FieldContext& c) {
        std::vector<E> result;
        size_t count = 0;
        if (!detail::ReadEntries<E>(v, c, &count, [&](E&& e) { result.push_back(std::move(e)); }))
            return false;
        if (result.size() != N) return false;
        std::copy(result.begin(), result.end(), out.begin());
        return true;
    }
};

}  // namespace vessa
