#include "script_runtime/LuaRegistrationList.h"

#include <exception>
#include <string>

#include "engine/log/Debug.h"
#include "launcher/loader/LoaderRegistration.h"
#include "launcher/log/LogRegistration.h"
#include "launcher/records/RecordsRegistration.h"
#include "launcher/resources/ResourceRegistration.h"
#include "launcher/scene/SceneRegistration.h"
#include "launcher/settings/SettingsRegistration.h"
#include "launcher/startup/StartupRegistration.h"
#include "launcher/update_ui/UpdateUiRegistration.h"
#include "lua/Registry.h"
#include "script_api/components/SmallComponentsRegistration.h"
#include "script_api/cstools/CsToolsRegistration.h"
#include "script_api/events/ScriptApiEventsRegistration.h"
#include "script_api/facade/FacadeRegistration.h"
#include "script_api/files/FilesRegistration.h"
#include "script_api/follow/FollowRegistration.h"
#include "script_api/idpool/IdPoolRegistration.h"
#include "script_api/numbers/NumbersRegistration.h"
#include "script_api/spatial/SpatialRegistration.h"
#include "script_api/text/TextRegistration.h"
#include "script_api/time/TimeRegistration.h"
#include "script_runtime/ScriptRuntimeRegistration.h"

namespace {

struct Entry {
    std::string_view name;
    void (*fixed)(lua::Registry&);  // null: an open slot, filled by SetSlot
};

// The order every VM registers in: one entry per library that has script-visible classes, each
// after the libraries it uses. Engine classes come first: the framework classes find their engine
// bases among them.
constexpr Entry kEntries[] = {
    {"engine", nullptr},
    {"launcher.settings", &RegisterLauncherSettings},
    {"launcher.log", &RegisterLauncherLog},
    {"launcher.scene", &RegisterLauncherScene},
    {"launcher.records", &RegisterLauncherRecords},
    {"launcher.resources", &RegisterLauncherResources},
    {"launcher.loader", &RegisterLauncherLoader},
    {"launcher.update_ui", &RegisterLauncherUpdateUi},
    {"launcher.startup", &RegisterStartup},
    {"script_api.text", &Game::Vek::RegisterScriptApiText},
    {"script_api.time", &Game::Vek::RegisterScriptApiTime},
    {"script_api.numbers", &Game::Vek::RegisterScriptApiNumbers},
    {"script_api.files", &Game::Vek::RegisterScriptApiFiles},
    {"script_api.events", &Game::Vek::RegisterScriptApiEvents},
    {"script_api.components", &Game::Vek::RegisterScriptApiComponents},
    {"script_api.idpool", &Game::Vek::RegisterScriptApiIdPool},
    {"script_api.facade", &Game::Vek::RegisterScriptApiFacade},
    {"script_api.follow", &Game::Vek::RegisterScriptApiFollow},
    {"script_api.spatial", &Game::Vek::RegisterSpatial},
    {"script_api.cstools", &Game::Vek::RegisterScriptApiCsTools},
    {"script_runtime", &RegisterScriptRuntime},
    {"net.bytes", nullptr},
    {"net.transport", nullptr},
    {"net.decoders", nullptr},
    {"net.gamenet", nullptr},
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
