// The script surface of the base update UI: Resource.UpdateSplashView, Resource.UpdateBaseErrorView
// and Resource.UpdateBaseLanguage. UpdateBaseUIManager is not for scripts.
#pragma once

namespace lua {
class Registry;
}

void RegisterLauncherUpdateUi(lua::Registry& reg);
