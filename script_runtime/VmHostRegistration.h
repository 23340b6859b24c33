// The VM host's script surface: Game.Vek.LuaManager, the global NameSpaceDefine and the VM state
// class its luaState property gives (VessaLua.LuaState, no members). LuaRegistrationList runs it
// right after the rest of the script runtime.
#pragma once

namespace lua {
class Registry;
}

void RegisterVmHost(lua::Registry& reg);
