// The binding's per-VM bookkeeping, owned by State: registered classes and the indexes to find them
// (by C++ type, by engine type, by instance metatable), the Callables behind bound functions, the
// registry reference of the identity cache, the value-type metatables the base scripts define, and
// the objects whose userdata the collector freed since the last release step.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "lua/Callable.h"
#include "lua/ClassInfo.h"

namespace lua {

enum class ValueKind { Vector2, Vector3, Vector4, Quaternion, Color, Rect, Count };

struct StateData {
    std::vector<std::unique_ptr<ClassInfo>> classes;
    std::vector<ClassInfo*> byTypeId;  // index: TypeId<T>()
    std::unordered_map<std::type_index, ClassInfo*> byTypeIndex;
    std::unordered_map<const vessa::TypeInfo*, ClassInfo*> byEngineType;
    std::unordered_map<const vessa::TypeInfo*, ClassInfo*> engineResolved;  // nearest registered, cached
    std::unordered_map<const void*, ClassInfo*> byMetatable;
    std::unordered_map<std::string, ClassInfo*> byName;
    const void* lastMetatable = nullptr;  // one-entry cache in front of byMetatable
    ClassInfo* lastClass = nullptr;

    std::vector<std::unique_ptr<Callable>> callables;
    std::unordered_map<std::string, OverloadSet*> functions;  // module functions by path

    int cache = -1;  // weak-valued table: instance id / pointer -> userdata
    int valueMetatables[static_cast<int>(ValueKind::Count)] = {-1, -1, -1, -1, -1, -1};

    struct Released {
        vessa::Ref<vessa::Object> ref;
        std::shared_ptr<void> owner;
    };
    std::vector<Released> released;

    Callable* Keep(std::unique_ptr<Callable> c) {
        callables.push_back(std::move(c));
        return callables.back().get();
    }
};

}  // namespace lua
