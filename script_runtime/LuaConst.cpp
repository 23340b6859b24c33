#include "script_runtime/LuaConst.h"

#include "engine/platform/Application.h"

std::string LuaConst::luaDir() {
    return vessa::Application::dataPath() + "/LuaFramework/Lua";
}

std::string LuaConst::baseScriptDir() {
    return vessa::Application::dataPath() + "/LuaFramework/SystemLua";
}

std::string LuaConst::luaResDir() {
    return vessa::Application::persistentDataPath() + "/" + osDir + "/Lua";
}

std::string LuaConst::zbsDir() {
    return luaResDir() + "/mobdebug/";
}
