// The script surface of the download record and recoveries: Resource.ResourceRecord,
// Resource.PluginsErrorHandle and Bootstrap.
#pragma once

namespace lua {
class Registry;
}

void RegisterLauncherRecords(lua::Registry& reg);
