// One serialized field value as templates carry it: null, a bool, an integer, a number, a text, a
// list of numbers (vectors, colours, rects), or a reference to another object of the same template
// (ObjectPath). The value is untyped; the field it is applied to decides how to read it, so one
// template format serves every component type that registers its fields.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vessa {

// A reference to an object of the template being built: `path` is relative to the template's root
// ("" is the root itself, "Panel/Title" a descendant); with `component` set, the component of that
// type on the object found.
struct ObjectPath {
    std::string path;
    std::string component;
    bool operator==(const ObjectPath&) const = default;
};

class FieldValue {
public:
    using Storage =
        std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<double>, ObjectPath>;

    FieldValue() = default;
    FieldValue(bool v) : v_(v) {}  // NOLINT: values read naturally in builder code
    template <std::integral I>
    requires(!std::same_as<I, bool>) FieldValue(I v) : v_(static_cast<int64_t>(v)) {}  // NOLINT
    template <std::floating_point F>
    FieldValue(F v) : v_(static_cast<double>(v)) {}                                   // NOLINT
    FieldValue(const char* v) : v_(std::string(v)) {}                                 // NOLINT
    FieldValue(std::string v) : v_(std::move(v)) {}                                   // NOLINT
    FieldValue(std::vector<double> v) : v_(std::move(v)) {}                           // NOLINT
    FieldValue(const Vector2& v) : v_(std::vector<double>{v.x, v.y}) {}               // NOLINT
    FieldValue(const Vector3& v) : v_(std::vector<double>{v.x, v.y, v.z}) {}          // NOLINT
    FieldValue(const Vector4& v) : v_(std::vector<double>{v.x, v.y, v.z, v.w}) {}     // NOLINT
    FieldValue(const Quaternion& q) : v_(std::vector<double>{q.x, q.y, q.z, q.w}) {}  // NOLINT
    FieldValue(const Color& c) : v_(std::vector<double>{c.r, c.g, c.b, c.a}) {}       // NOLINT
    FieldValue(ObjectPath ref) : v_(std::move(ref)) {}                                // NOLINT

    static FieldValue Ref(std::string path, std::string component = {}) {
        return FieldValue(ObjectPath{std::move(path), std::move(component)});
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isReference() const { return std::holds_alternative<ObjectPath>(v_); }
    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&v_);
    }
    const Storage& storage() const { return v_; }
    // Short name of the held kind ("null", "bool", "integer", "number", "text", "list", "reference"),
    // for error messages.
    const char* kindName() const;

    bool operator==(const FieldValue&) const = default;

private:
    Storage v_;
};

inline const char* FieldValue::kindName() const {
    static const char* const names[] = {"null", "bool", "integer", "number", "text", "list", "reference"};
    return names[v_.index()];
}

}  // namespace vessa
