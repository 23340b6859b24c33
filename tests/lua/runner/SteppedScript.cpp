#include "tests/lua/runner/SteppedScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "lua/Binding.h"

namespace luatest {

void RunSteppedScript(lua_State* L, const std::string& source, const std::string& chunkName,
                      const std::function<void(double)>& step, StepLimits limits) {
    lua_State* co = lua_newthread(L);
    int coRef = luaL_ref(L, LUA_REGISTRYINDEX);
    if (luaL_loadbufferx(co, source.data(), source.size(), chunkName.c_str(), "t") != LUA_OK) {
        ADD_FAILURE() << lua_tostring(co, -1);
        luaL_unref(L, LUA_REGISTRYINDEX, coRef);
        return;
    }
    double simulated = 0;
    for (int frames = 0;; ++frames) {
        int status = lua_resume(co, L, 0);
        if (status == LUA_OK) break;
        if (status != LUA_YIELD) {
            const char* msg = lua_tostring(co, -1);
            luaL_traceback(L, co, msg ? msg : "(non-string error)", 0);
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
            break;
        }
        double dt = lua_isnumber(co, -1) ? lua_tonumber(co, -1) : 1.0 / 30.0;
        lua_settop(co, 0);
        if (!(dt >= 0) || dt > 60) dt = 1.0 / 30.0;
        simulated += dt;
        if (simulated > limits.maxSimulatedSeconds || frames >= limits.maxFrames) {
            ADD_FAILURE() << "script ran past " << limits.maxSimulatedSeconds << " simulated seconds or "
                          << limits.maxFrames << " frames";
            break;
        }
        step(dt);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, coRef);
}

std::vector<std::string> LuaScriptsIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".lua") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string CaseName(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return text;
}

}  // namespace luatest
