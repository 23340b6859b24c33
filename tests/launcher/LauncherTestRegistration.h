// Registers every launcher library's script surface in the order the VM host runs them, for tests
// that drive the launcher from scripts as the game does.
#pragma once

#include "launcher/loader/LoaderRegistration.h"
#include "launcher/log/LogRegistration.h"
#include "launcher/records/RecordsRegistration.h"
#include "launcher/resources/ResourceRegistration.h"
#include "launcher/scene/SceneRegistration.h"
#include "launcher/settings/SettingsRegistration.h"
#include "launcher/startup/StartupRegistration.h"
#include "launcher/update_ui/UpdateUiRegistration.h"

namespace launcher_test {

inline void RegisterLauncherLibraries(lua::Registry& reg) {
    RegisterLauncherSettings(reg);
    RegisterLauncherLog(reg);
    RegisterLauncherScene(reg);
    RegisterLauncherRecords(reg);
    RegisterLauncherResources(reg);
    RegisterLauncherLoader(reg);
    RegisterLauncherUpdateUi(reg);
    RegisterStartup(reg);
}

}  // namespace launcher_test
