// The script surface of the launcher settings: Game.Plugin.GameSetting, VersionCode (with its
// VersionCode.VersionCodeEnum) and the PluginNameDefine keys.
#pragma once

namespace lua {
class Registry;
}

void RegisterLauncherSettings(lua::Registry& reg);
