// The launcher's script surface: registers every launcher class that scripts see (settings, log
// switchboard, zlib helpers, scene-object helpers, download record and recoveries) in one VM. The
// VM host calls RegisterLauncher once per VM, after the engine classes are registered.
#pragma once

namespace lua {
class Registry;
}

void RegisterLauncher(lua::Registry& reg);
