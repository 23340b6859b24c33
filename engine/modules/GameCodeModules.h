// Where game-code modules come from. Built-in modules are registered in code by name, each with its
// table of component types; a module image (docs/modules-code.md) is loaded from memory only after
// its signature verifies against the trusted key, and an image that is malformed, unsigned, signed
// with another key, altered, or whose library does not load or register counts as no module: the
// reason is logged and the result is null, with no code of the image ever run. Types of a loaded
// image are reached through its module only; they are not entered in the process-wide TypeRegistry,
// so an image can never replace a built-in type by name. Loaded modules stay loaded until the
// process ends. Thread-safe; components are of course added on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/modules/GameCodeModule.h"

namespace vessa {

class GameCodeModules {
public:
    // The client's game-code module and its main component type.
    static constexpr std::string_view kGameCodeModule = "GameCode";
    static constexpr std::string_view kMainType = "MainApp";

    // Registers (or replaces) the built-in module `name`. Modules already handed out stay valid.
    static void RegisterBuiltin(std::string name, const std::vector<const TypeInfo*>& types);
    template <class... T>
    static void RegisterBuiltin(std::string name) {
        RegisterBuiltin(std::move(name), {&T::StaticType()...});
    }
    // The built-in module of that name, or null.
    static std::shared_ptr<const GameCodeModule> FindBuiltin(std::string_view name);

    // Loads a signed module image held in memory; null (logged) when it is refused or fails.
    static std::shared_ptr<const GameCodeModule> LoadFromImage(std::span<const uint8_t> image);
    // How many images have become modules in this process.
    static size_t LoadedCount();
};

}  // namespace vessa
