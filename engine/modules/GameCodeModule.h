// One game-code module: a named set of component types, each creatable by its type name. A module is
// either built into the client (registered in code) or loaded from a signed module image; either way
// the launcher asks it for the main component type by name and adds a component of that type to a
// game object. Immutable once made, so it may be shared freely.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace vessa {

class Component;
class GameObject;

class GameCodeModule {
public:
    enum class Origin { Builtin, Image };

    // Keeps the types that can be added as components (a factory, a Component type) and whose names
    // are not yet taken; the others are logged and left out.
    GameCodeModule(std::string name, Origin origin, const std::vector<const TypeInfo*>& types);

    const std::string& name() const { return name_; }
    Origin origin() const { return origin_; }

    // The module's type of that name, or null.
    const TypeInfo* FindType(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

    // Adds a component of the module's type `typeName` to `go` (which runs its Awake and OnEnable at
    // once when `go` is active); null with an error line when `go` is null or the type is unknown.
    Component* AddComponentTo(GameObject* go, std::string_view typeName) const;

    // True for a type that can stand in a module.
    static bool IsComponentType(const TypeInfo* type);

private:
    std::string name_;
    Origin origin_;
    std::vector<const TypeInfo*> types_;
};

}  // namespace vessa
