// LuaConst: the VM host's fixed settings: the binding's editor folders under the application data
// path, the per-user script folder and the debugger's folder under it, and the two switches that
// decide whether the socket modules are preloaded and whether the debugger is opened at VM creation.
// The folders are read from the engine's paths at each call (they never change once a device is
// mounted). Main thread.
#pragma once

#include <string>

class LuaConst {
public:
    // Application data path + "/LuaFramework/Lua" (the binding's editor search path only).
    static std::string luaDir();
    // Application data path + "/LuaFramework/SystemLua" (the binding's base-script folder).
    static std::string baseScriptDir();
    static inline std::string osDir = "Android";
    // "{0}/{1}/Lua" with the persistent data path and osDir.
    static std::string luaResDir();
    // luaResDir + "/mobdebug/".
    static std::string zbsDir();

    static inline bool openLuaSocket = true;
    static inline bool openLuaDebugger = false;
};
