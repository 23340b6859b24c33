// The script surface of the resource paths and ciphers: Resource.ResourcePath, Resource.EorEncrypt and
// the global AESEncryptScript, registered in one VM. RegisterLauncher calls it once per VM, after the
// launcher foundation's classes. Game.Plugin.PlatformTools is not visible to scripts.
#pragma once

namespace lua {
class Registry;
}

void RegisterLauncherResources(lua::Registry& reg);
