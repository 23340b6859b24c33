#include "engine/core/TypeRegistry.h"

#include <map>
#include <mutex>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace vessa {

namespace {
struct Registry {
    std::mutex mu;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::map<const TypeInfo*, std::map<std::string, TypeRegistry::MessageHandler, std::less<>>> messages;
};
Registry& R() {
    static Registry* r = new Registry();
    return *r;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& type) {
    std::lock_guard lock(R().mu);
    R().byName[type.name] = &type;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    std::lock_guard lock(R().mu);
    auto it = R().byName.find(name);
    return it == R().byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::lock_guard lock(R().mu);
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : R().byName) out.push_back(t);
    return out;
}

void TypeRegistry::RegisterMessage(const TypeInfo& type, std::string method, MessageHandler handler) {
    std::lock_guard lock(R().mu);
    R().messages[&type][std::move(method)] = std::move(handler);
}

const TypeRegistry::MessageHandler* TypeRegistry::FindMessage(const TypeInfo& type, std::string_view method) {
    std::lock_guard lock(R().mu);
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto it = R().messages.find(t);
        if (it == R().messages.end()) continue;
        auto m = it->second.find(method);
        if (m != it->second.end()) return &m->second;  // map nodes are stable
    }
    return nullptr;
}

void RegisterCoreTypes() {
    TypeRegistry::Register<GameObject>();
    TypeRegistry::Register<Component>();
    TypeRegistry::Register<Behaviour>();
    TypeRegistry::Register<Transform>();
}

}  // namespace vessa
