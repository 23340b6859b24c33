// ZtUIOperateManager: opens a view through the scripts. Its one operation calls the script global
// "LuaZtUIOperationOpenView" with the view's key and the argument list (one table holding the
// arguments in order). Nothing in the client calls it and scripts do not see it. Main thread.
#pragma once

#include <string>
#include <vector>

#include "lua/Value.h"

class ZtUIOperateManager {
public:
    static constexpr const char* kScriptFunction = "LuaZtUIOperationOpenView";

    // False when no VM is live or the global is missing (the lookup logs it); a script error in the
    // call is logged as an exception and gives false as well.
    static bool OpenView(const std::string& key, const std::vector<lua::Value>& args);
};
