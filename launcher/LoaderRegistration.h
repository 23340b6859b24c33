// The script surface of the encrypted asset loader and the base update UI: Resource.EncryptLoadInfo,
// Resource.EncryptLoadManager, Resource.UpdateSplashView, Resource.UpdateBaseErrorView and
// Resource.UpdateBaseLanguage. RegisterLauncher calls it; UpdateBaseUIManager is not for scripts.
#pragma once

namespace lua {
class Registry;
}

void RegisterLauncherLoader(lua::Registry& reg);
