// The VM host's script surface: Game.Vek.LuaManager, the global NameSpaceDefine and the VM state
// class its luaState property gives (VessaLua.LuaState, no members). RegisterScriptRuntime runs it
// last.
#pragma once

namespace lua {
class Registry;
}

void RegisterVmHost(lua::Registry& reg);
