#include "engine/modules/GameCodeModules.h"

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <mutex>

#include "engine/core/Behaviour.h"
#include "engine/log/Debug.h"
#include "engine/modules/MemoryLibraryLoader.h"
#include "engine/modules/ModuleAbi.h"
#include "engine/modules/ModuleImage.h"
#include "engine/modules/ModuleVerifier.h"

namespace vessa {

namespace {
struct Registry {
    std::mutex mu;
    std::map<std::string, std::shared_ptr<const GameCodeModule>, std::less<>> builtins;
    // Loaded images: their handles are never closed (see docs/modules-code.md).
    std::vector<void*> handles;
    std::vector<std::shared_ptr<const GameCodeModule>> loaded;
};
Registry& R() {
    static Registry* r = new Registry();
    return *r;
}

struct Collector {
    std::vector<const TypeInfo*> types;
};

// Called by the module during its init; must not throw across the C boundary.
int RegisterTypeFromModule(void* context, const char* name, const void* typeInfo) noexcept {
    try {
        auto* c = static_cast<Collector*>(context);
        auto* t = static_cast<const TypeInfo*>(typeInfo);
        std::string why;
        if (!name || !t) {
            why = "a type without a name or record";
        } else if (t->name != name) {
            why = std::string("type '") + name + "' does not match its record '" + t->name + "'";
        } else if (!GameCodeModule::IsComponentType(t)) {
            why = std::string("type '") + name + "' is not a creatable component";
        } else {
            for (const TypeInfo* have : c->types)
                if (have->name == t->name) why = std::string("type '") + name + "' is registered twice";
        }
        if (!why.empty()) {
            Debug::LogError("Game-code module image refused: " + why);
            return VESSA_MODULE_ERROR_REFUSED;
        }
        c->types.push_back(t);
        return VESSA_MODULE_OK;
    } catch (...) {
        return VESSA_MODULE_ERROR_REFUSED;
    }
}

std::shared_ptr<const GameCodeModule> Refuse(const std::string& why) {
    Debug::LogError("Game-code module image refused: " + why);
    return nullptr;
}
}  // namespace

void GameCodeModules::RegisterBuiltin(std::string name, const std::vector<const TypeInfo*>& types) {
    auto module = std::make_shared<const GameCodeModule>(name, GameCodeModule::Origin::Builtin, types);
    std::lock_guard lock(R().mu);
    R().builtins[std::move(name)] = std::move(module);
}

std::shared_ptr<const GameCodeModule> GameCodeModules::FindBuiltin(std::string_view name) {
    std::lock_guard lock(R().mu);
    auto it = R().builtins.find(name);
    return it == R().builtins.end() ? nullptr : it->second;
}

size_t GameCodeModules::LoadedCount() {
    std::lock_guard lock(R().mu);
    return R().loaded.size();
}

std::shared_ptr<const GameCodeModule> GameCodeModules::LoadFromImage(std::span<const uint8_t> bytes) {
    // Our own copy, so what was verified is what gets loaded even if the caller's buffer changes.
    const std::vector<uint8_t> image(bytes.begin(), bytes.end());
    std::string why;
    std::optional<ModuleImage> parsed = ModuleImage::Parse(image, &why);
    if (!parsed) return Refuse(why);
    if (!ModuleVerifier::Verify(parsed->signedPart(), parsed->signature(), &why)) return Refuse(why);
    if (!ModuleImage::LooksLikeSharedLibrary(parsed->payload()))
        return Refuse("the signed payload is not a shared library");

    void* handle = MemoryLibraryLoader::Open(parsed->payload(), &why);
    if (!handle) return Refuse(why);
    {
        // From here on the library's code has run; it stays loaded whatever follows.
        std::lock_guard lock(R().mu);
        R().handles.push_back(handle);
    }
    auto init = reinterpret_cast<vessa_module_init_fn>(::dlsym(handle, VESSA_MODULE_INIT_SYMBOL));
    if (!init) return Refuse("the library has no entry point " VESSA_MODULE_INIT_SYMBOL);

    Collector collector;
    vessa_module_host host{};
    host.abi_version = VESSA_MODULE_ABI_VERSION;
    host.struct_size = sizeof host;
    host.type_info_size = sizeof(TypeInfo);
    host.behaviour_size = sizeof(Behaviour);
    host.context = &collector;
    host.register_type = &RegisterTypeFromModule;
    int rc = VESSA_MODULE_ERROR_FAILED;
    try {
        rc = init(&host);  // a module not written with VESSA_GAME_MODULE might still throw
    } catch (...) {
        Debug::LogCurrentException("game-code module init");
    }
    if (rc != VESSA_MODULE_OK) {
        return Refuse(rc == VESSA_MODULE_ERROR_ABI
                          ? "the module was built for another engine or boundary version"
                          : "the module's init failed (" + std::to_string(rc) + ")");
    }
    if (collector.types.empty()) return Refuse("the module registered no types");

    static std::atomic<int> sequence{0};
    auto module = std::make_shared<const GameCodeModule>("image " + std::to_string(++sequence),
                                                         GameCodeModule::Origin::Image, collector.types);
    {
        std::lock_guard lock(R().mu);
        R().loaded.push_back(module);
    }
    std::string names;
    for (const std::string& n : module->TypeNames()) names += (names.empty() ? "" : ", ") + n;
    Debug::Log("Game-code module " + module->name() + " loaded with types: " + names);
    return module;
}

}  // namespace vessa
