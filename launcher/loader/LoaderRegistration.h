// The script surface of the encrypted asset loader: Resource.EncryptLoadInfo and
// Resource.EncryptLoadManager.
#pragma once

namespace lua {
class Registry;
}

void RegisterLauncherLoader(lua::Registry& reg);
