#include "engine/modules/GameCodeModule.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace vessa {

GameCodeModule::GameCodeModule(std::string name, Origin origin, const std::vector<const TypeInfo*>& types)
    : name_(std::move(name)), origin_(origin) {
    for (const TypeInfo* t : types) {
        if (!IsComponentType(t)) {
            Debug::LogError("Game-code module '" + name_ + "': type '" +
                            (t ? t->name : std::string("(null)")) +
                            "' is not a creatable component and is left out");
        } else if (FindType(t->name)) {
            Debug::LogError("Game-code module '" + name_ + "': type name '" + t->name +
                            "' is given twice; the first one stays");
        } else {
            types_.push_back(t);
        }
    }
}

bool GameCodeModule::IsComponentType(const TypeInfo* type) {
    return type && type->factory && !type->name.empty() && type->IsA(Component::StaticType());
}

const TypeInfo* GameCodeModule::FindType(std::string_view typeName) const {
    for (const TypeInfo* t : types_)
        if (t->name == typeName) return t;
    return nullptr;
}

std::vector<std::string> GameCodeModule::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(types_.size());
    for (const TypeInfo* t : types_) names.push_back(t->name);
    return names;
}

Component* GameCodeModule::AddComponentTo(GameObject* go, std::string_view typeName) const {
    const TypeInfo* t = FindType(typeName);
    if (!t) {
        Debug::LogError("Game-code module '" + name_ + "' has no type '" + std::string(typeName) + "'");
        return nullptr;
    }
    if (!go) {
        Debug::LogError("Game-code module '" + name_ + "': no game object to add '" + t->name + "' to");
        return nullptr;
    }
    return go->AddComponent(*t);
}

}  // namespace vessa
