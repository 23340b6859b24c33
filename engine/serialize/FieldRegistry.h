// Process-wide table of serialized fields by object type and field name, through which templates
// set the fields of the components they create ("m_Speed" = 2.5 on a "Mover"). A component type
// registers each field once, with a member pointer or a setter:
//
//     FieldRegistry::Register<Mover>("m_Speed", &Mover::speed_);
//     FieldRegistry::RegisterSetter<Mover>("m_Target", &Mover::SetTarget);
//
// Lookups walk the type's bases, so a field registered on a base class is found on every subclass.
// Registration is explicit (a type's own Register function), never from static constructors. The
// engine's own fields ("m_Enabled" of every Behaviour) are always present. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/serialize/FieldCodec.h"
#include "engine/serialize/FieldValue.h"

namespace vessa {

class FieldRegistry {
public:
    // Returns false when the value does not fit the field (the object is then unchanged).
    using Setter = std::function<bool(Object&, const FieldValue&, const FieldContext&)>;

    static void Register(const TypeInfo& type, std::string name, Setter setter);

    // A data member of T (or of one of its bases).
    template <class T, class M, class C>
    requires std::is_base_of_v<C, T>
    static void Register(std::string name, M C::*member) {
        Register(T::StaticType(), std::move(name),
                 [member](Object& o, const FieldValue& v, const FieldContext& c) {
                     return FieldCodec<M>::Read(v, static_cast<T&>(o).*member, c);
                 });
    }

    // A setter method of T taking the value (by value or const reference).
    template <class T, class V, class C>
    requires std::is_base_of_v<C, T>
    static void RegisterSetter(std::string name, void (C::*setter)(V)) {
        using Plain = std::remove_cvref_t<V>;
        Register(T::StaticType(), std::move(name),
                 [setter](Object& o, const FieldValue& v, const FieldContext& c) {
                     Plain value{};
                     if (!FieldCodec<Plain>::Read(v, value, c)) return false;
                     (static_cast<T&>(o).*setter)(value);
                     return true;
                 });
    }

    // The setter of `name` on `type` or its nearest base that has one; null when none.
    static const Setter* Find(const TypeInfo& type, std::string_view name);
    static bool Has(const TypeInfo& type, std::string_view name) { return Find(type, name) != nullptr; }
    // The names of the fields registered on exactly `type` (not its bases), in name order.
    static std::vector<std::string> Names(const TypeInfo& type);

    // Sets one field; logs a warning and returns false for an unknown field or a value that does
    // not fit it.
    static bool Apply(Object& obj, std::string_view name, const FieldValue& value,
                      const FieldContext& context);
};

}  // namespace vessa
