#include "engine/serialize/FieldRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace {
using FieldMap = std::map<std::string, FieldRegistry::Setter, std::less<>>;

std::unordered_map<const TypeInfo*, FieldMap>& Table() {
    static std::unordered_map<const TypeInfo*, FieldMap> table = [] {
        std::unordered_map<const TypeInfo*, FieldMap> t;
        // The engine's own serialized state that every template may set.
        t[&Behaviour::StaticType()]["m_Enabled"] = [](Object& o, const FieldValue& v, const FieldContext& c) {
            bool on = true;
            if (!FieldCodec<bool>::Read(v, on, c)) return false;
            static_cast<Behaviour&>(o).set_enabled(on);
            return true;
        };
        return t;
    }();
    return table;
}
}  // namespace

void FieldRegistry::Register(const TypeInfo& type, std::string name, Setter setter) {
    if (!setter || name.empty()) return;
    Table()[&type][std::move(name)] = std::move(setter);
}

const FieldRegistry::Setter* FieldRegistry::Find(const TypeInfo& type, std::string_view name) {
    auto& table = Table();
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto it = table.find(t);
        if (it == table.end()) continue;
        auto f = it->second.find(name);
        if (f != it->second.end()) return &f->second;
    }
    return nullptr;
}

std::vector<std::string> FieldRegistry::Names(const TypeInfo& type) {
    std::vector<std::string> names;
    auto& table = Table();
    auto it = table.find(&type);
    if (it == table.end()) return names;
    names.reserve(it->second.size());
    for (const auto& entry : it->second) names.push_back(entry.first);
    return names;
}

bool FieldRegistry::Apply(Object& obj, std::string_view name, const FieldValue& value,
                          const FieldContext& context) {
    const Setter* setter = Find(obj.GetType(), name);
    if (!setter) {
        Debug::LogWarning("Serialized field '" + std::string(name) + "' does not exist on type '" +
                          obj.GetType().name + "'");
        return false;
    }
    bool ok = false;
    try {
        ok = (*setter)(obj, value, context);
    } catch (...) {
        Debug::LogCurrentException("serialized field " + std::string(name));
        return false;
    }
    if (!ok) {
        Debug::LogWarning("Serialized field '" + std::string(name) + "' of type '" + obj.GetType().name +
                          "' cannot take the " + value.kindName() + " value given");
    }
    return ok;
}

}  // namespace vessa
