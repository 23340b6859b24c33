// The registry of resources compiled into the client, by path ("BaseRes/UpdateSplashView"), that
// Resources::Load serves. A path is registered with a factory that builds the asset in code, or a
// whole bundle image is registered and each of its assets becomes a path under its table name. The
// bundle is opened on first use and kept out of the list of loaded bundles, so unloading every
// bundle does not touch the built-in resources. Factories win over bundles; of two bundles holding
// a path, the first registered wins. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace vessa {

class Object;

class BuiltinResources {
public:
    // Must return a World-owned object (Object::New), or null.
    using Factory = std::function<Object*()>;

    static void Register(std::string path, Factory factory);
    static void RegisterBundle(std::vector<uint8_t> bundleBytes);
    static bool Has(std::string_view path);
    // Drops every registration (tests, restarts of the registry).
    static void Clear();

    // A new object for the path when it is of `type` (or derives from it); null otherwise.
    static Object* Create(std::string_view path, const TypeInfo& type);
};

}  // namespace vessa
