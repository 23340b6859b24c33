// The script surface and the engine types of the launcher start-up: ApplicationStart (the launcher
// component's script-visible values and operations) and TestHotCode reach scripts as globals, and
// RegisterStartupTypes enters the three start-up components into the engine's type registry, so
// scenes and templates can add them by name.
#pragma once

namespace lua {
class Registry;
}

void RegisterStartup(lua::Registry& reg);
void RegisterStartupTypes();
