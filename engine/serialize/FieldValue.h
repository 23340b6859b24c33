// One serialized field value as templates carry it: null, a bool, an integer, a number, a text, a
// list of numbers (vectors, colours, rects), a reference to another object of the same template
// (ObjectPath), a reference to an asset by its name in a bundle (AssetPath), a list of any values
// (FieldList: records, references, texts, vectors), a record of named values (FieldRecord: one entry
// of a component's list, a settings struct), a curve or a gradient. The value is untyped; the field
// it is applied to decides how to read it, so one template format serves every component type that
// registers its fields.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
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

// A reference to an asset: `name` as the bundle's asset table has it ("Fx/Glow"), `kind` the asset
// kind's short name ("material", "texture", "mesh", "animation", "shader", ...). `bundle` empty: the
// bundle the template came from; else the loaded bundle of that name.
struct AssetPath {
    std::string name;
    std::string kind;
    std::string bundle;
    bool operator==(const AssetPath&) const = default;
};

class FieldValue;

// A list of values of any kind.
struct FieldList {
    std::vector<FieldValue> items;
    bool operator==(const FieldList& o) const;
};

// Named values in the order given; a name given twice keeps both (the reader applies them in order).
struct FieldRecord {
    std::vector<std::pair<std::string, FieldValue>> fields;
    bool operator==(const FieldRecord& o) const;
};

class FieldValue {
public:
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<double>,
                                 ObjectPath, AssetPath, FieldList, FieldRecord, AnimationCurve, Gradient>;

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
    FieldValue(AssetPath ref) : v_(std::move(ref)) {}                                 // NOLINT
    FieldValue(FieldList list) : v_(std::move(list)) {}                               // NOLINT
    FieldValue(FieldRecord record) : v_(std::move(record)) {}                         // NOLINT
    FieldValue(AnimationCurve curve) : v_(std::move(curve)) {}                        // NOLINT
    FieldValue(Gradient gradient) : v_(std::move(gradient)) {}                        // NOLINT

    static FieldValue Ref(std::string path, std::string component = {}) {
        return FieldValue(ObjectPath{std::move(path), std::move(component)});
    }
    static FieldValue Asset(std::string name, std::string kind, std::string bundle = {}) {
        return FieldValue(AssetPath{std::move(name), std::move(kind), std::move(bundle)});
    }
    static FieldValue List(std::vector<FieldValue> items) { return FieldValue(FieldList{std::move(items)}); }
    static FieldValue Record(std::vector<std::pair<std::string, FieldValue>> fields) {
        return FieldValue(FieldRecord{std::move(fields)});
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isReference() const { return std::holds_alternative<ObjectPath>(v_); }
    // A reference to an object of the template anywhere inside (lists and records included): such a
    // value can only be applied once the whole tree exists.
    bool containsReference() const;
    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&v_);
    }
    const Storage& storage() const { return v_; }
    // Short name of the held kind ("null", "bool", "integer", "number", "text", "list", "reference",
    // "asset", "value list", "record", "curve", "gradient"), for error messages.
    const char* kindName() const;

    bool operator==(const FieldValue&) const = default;

private:
    Storage v_;
};

inline bool FieldList::operator==(const FieldList& o) const {
    return items == o.items;
}
inline bool FieldRecord::operator==(const FieldRecord& o) const {
    return fields == o.fields;
}

inline const char* FieldValue::kindName() const {
    static const char* const names[] = {"null",      "bool",  "integer",    "number", "text",  "list",
                                        "reference", "asset", "value list", "record", "curve", "gradient"};
    static_assert(std::size(names) == std::variant_size_v<Storage>);
    return names[v_.index()];
}

inline bool FieldValue::containsReference() const {
    if (isReference()) return true;
    if (auto* l = get_if<FieldList>()) {
        for (const FieldValue& v : l->items)
            if (v.containsReference()) return true;
    } else if (auto* r = get_if<FieldRecord>()) {
        for (const auto& f : r->fields)
            if (f.second.containsReference()) return true;
    }
    return false;
}

}  // namespace vessa
