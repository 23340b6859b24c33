#include "script_runtime/LuaRegistrationList.h"

#include <exception>
#include <string>

#include "engine/log/Debug.h"
#include "launcher/LauncherRegistration.h"
#include "lua/Registry.h"
#include "script_api/ScriptApiCoreRegistration.h"
#include "script_api/ScriptApiEventsRegistration.h"
#include "script_api/ScriptApiHelpersRegistration.h"
#include "script_api/SpatialRegistration.h"
#include "script_runtime/ScriptRuntimeRegistration.h"
#include "script_runtime/VmHostRegistration.h"

namespace {

struct Entry {
    std::string_view name;
    void (*fixed)(lua::Registry&);  // null: an open slot, filled by SetSlot
};

// The order every VM registers in. Engine classes come first: the framework classes find their
// engine bases among them.
constexpr Entry kEntries[] = {
    {"engine", nullptr},
    {"launcher", &RegisterLauncher},
    {"script_runtime", &RegisterScriptRuntime},
    {"vm_host", &RegisterVmHost},
    {"script_api.helpers", &Game::Vek::RegisterScriptApiHelpers},
    {"script_api.core", &Game::Vek::RegisterScriptApiCore},
    {"script_api.events", &Game::Vek::RegisterScriptApiEvents},
    {"script_api.spatial", &Game::Vek::RegisterSpatial},
    {"net", nullptr},
    {"net.downloads", nullptr},
    {"bridges", nullptr},
    {"render", nullptr},
    {"ui", nullptr},
    {"devtools", nullptr},
};
constexpr size_t kCount = sizeof(kEntries) / sizeof(kEntries[0]);

LuaRegistrationList::Register& Slot(size_t i) {
    static auto* slots = new LuaRegistrationList::Register[kCount];  // no destructor at exit
    return slots[i];
}

}  // namespace

std::vector<std::string_view> LuaRegistrationList::Order() {
    std::vector<std::string_view> names;
    for (const Entry& e : kEntries) names.push_back(e.name);
    return names;
}

bool LuaRegistrationList::SetSlot(std::string_view name, Register fn) {
    for (size_t i = 0; i < kCount; ++i) {
        if (kEntries[i].name != name) continue;
        if (kEntries[i].fixed) return false;
        Slot(i) = std::move(fn);
        return true;
    }
    return false;
}

void LuaRegistrationList::ClearSlots() {
    for (size_t i = 0; i < kCount; ++i) Slot(i) = nullptr;
}

void LuaRegistrationList::RunAll(lua::Registry& reg) {
    for (size_t i = 0; i < kCount; ++i) {
        try {
            if (kEntries[i].fixed)
                kEntries[i].fixed(reg);
            else if (Slot(i))
                Slot(i)(reg);
        } catch (const std::exception& e) {
            vessa::Debug::LogException(e,
                                       std::string("LuaRegistrationList: ") + std::string(kEntries[i].name));
        }
    }
}
