// Process-wide registry of engine object types by name, for creation by name (AddComponent with a
// type name, object templates, game-code modules) and for named message methods (SendMessage and
// native messages). Registration is explicit: each library registers its types from its own
// Register function; nothing relies on static constructors.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace vessa {

class Component;

class TypeRegistry {
public:
    using MessageHandler = std::function<void(Component&, const std::string&)>;

    static void Register(const TypeInfo& type);
    template <class T>
    static void Register() {
        Register(T::StaticType());
    }
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

    // A message method of a component type (and its subtypes).
    static void RegisterMessage(const TypeInfo& type, std::string method, MessageHandler handler);
    template <class T>
    static void RegisterMessage(std::string method, void (T::*fn)(const std::string&)) {
        RegisterMessage(T::StaticType(), std::move(method),
                        [fn](Component& c, const std::string& arg) { (static_cast<T&>(c).*fn)(arg); });
    }
    // Handler for `method` on `type` or its nearest base; null when none.
    static const MessageHandler* FindMessage(const TypeInfo& type, std::string_view method);
};

// Registers the core engine types (GameObject, Transform, ...).
void RegisterCoreTypes();

}  // namespace vessa
