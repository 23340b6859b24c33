// The script runtime's script surface: registers the source loader (Game.Vek.LuaLoader), the data
// path (Game.Vek.Util), the main-thread dispatcher (Game.Vek.Loom), the log forwarder
// (Game.Vek.ClientErrorManager), the helper classes (Game.Vek.LuaElements, LuaLoadAssetHelper,
// LuaTypeCaster; the globals LuaCheckEnum, LuaCheckEnum2, LuaCheckEnum3 and AppEditorLoad) and the
// types the wait modules push, in one VM. The wait modules themselves are installed per VM with
// AddCortoutine. Engine classes (AssetBundle, TextAsset, ...) are registered by the engine's own
// registration; these classes take and give them as engine objects either way. Ends with the VM
// host's classes (RegisterVmHost), so the library has one entry in LuaRegistrationList.
#pragma once

namespace lua {
class Registry;
}

void RegisterScriptRuntime(lua::Registry& reg);
