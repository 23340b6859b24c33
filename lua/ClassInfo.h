// What the binding knows of one registered class in one VM: its script path, its base, its Lua
// tables (instance metatable, methods, property getters and setters, class table and its statics),
// and how to turn an instance pointer into a pointer to its base. The Registry creates these; the
// State owns them. Box is the userdata block behind every instance pushed to scripts: engine
// objects are held weakly by Ref (a destroyed object reads null), other classes by a shared owner
// (or not at all, for objects that outlive the VM).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace lua {

class OverloadSet;

struct ClassInfo {
    std::string name;       // script path: "Game.Vek.CSGameIDPool"
    std::string shortName;  // "CSGameIDPool"
    ClassInfo* base = nullptr;
    std::vector<ClassInfo*> derived;
    const vessa::TypeInfo* engineType = nullptr;  // engine object classes only
    bool isComponent = false;
    int typeId = -1;
    // Non-engine classes: converts a pointer to this class into a pointer to `base`.
    void* (*toBase)(void*) = nullptr;

    // Registry references of the class's Lua tables.
    int metatable = -1;      // instance metatable
    int methods = -1;        // instance methods (chained to the base's by metatable)
    int getters = -1;        // property name -> getter (light userdata Callable*), chained
    int setters = -1;        // property name -> setter, chained
    int classTable = -1;     // the table scripts see under `name`
    int staticGetters = -1;  // static property getters of this class only
    int staticSetters = -1;
    bool ownGetters = false;  // instance properties declared on this class

    std::unordered_map<std::string, OverloadSet*> instanceMethods;
    std::unordered_map<std::string, OverloadSet*> staticMethods;

    bool IsA(const ClassInfo* other) const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c == other) return true;
        return false;
    }
    bool AnyGetters() const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c->ownGetters) return true;
        return false;
    }
};

struct Box {
    const ClassInfo* cls = nullptr;  // null once collected
    void* ptr = nullptr;             // non-engine classes: the instance, as a pointer to `cls`'s type
    vessa::Ref<vessa::Object> ref;   // engine objects
    std::shared_ptr<void> owner;     // non-engine classes held by the script (may be empty)

    bool IsEngineObject() const { return cls && cls->engineType; }
};

}  // namespace lua
