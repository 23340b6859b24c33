// The script registration of the developer overlays: LuaTableView, KeyValueData and
// RemoteDebugServerFactory as globals, CustomAssetbundleLooker in Game.Vek. The frame-rate overlay
// is reached through the script facade and is not registered here. Run by the VM host through the
// "devtools" slot of the registration list.
#pragma once

namespace lua {
class Registry;
}

void RegisterDevTools(lua::Registry& reg);
