// Runs every scripts/*.lua next to this file as one test case, each in a fresh headless Player with a
// mounted device, fresh stand-ins and a VM with the bridges registered. A script runs as a coroutine;
// test.step() yields for one Player frame. A script fails by raising an error. Runs are capped in
// frames and simulated time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/bridges/BridgesTestSupport.h"

namespace Game::Vek::Testing {
namespace {

namespace fs = std::filesystem;

fs::path ScriptDir() {
    return fs::path(VESSA_SOURCE_DIR) / "tests/bridges/scripts";
}

std::vector<std::string> FindScripts() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(ScriptDir(), ec))
        if (e.path().extension() == ".lua") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class BridgesScript : public BridgesTest, public ::testing::WithParamInterface<std::string> {};

// Guards: whatever each script checks; the runner itself gives each a fresh device, stand-ins and
// VM and bounds the run.
TEST_P(BridgesScript, Passes) {
    constexpr int kMaxFrames = 10000;
    constexpr double kMaxSeconds = 300;
    std::string source = ReadText(ScriptDir() / GetParam());
    ASSERT_FALSE(source.empty()) << GetParam();

    lua_State* L = vm().state().L();
    lua_State* co = lua_newthread(L);
    int coRef = luaL_ref(L, LUA_REGISTRYINDEX);
    std::string chunk = "@" + GetParam();
    ASSERT_EQ(luaL_loadbufferx(co, source.data(), source.size(), chunk.c_str(), "t"), LUA_OK)
        << lua_tostring(co, -1);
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
        if (simulated > kMaxSeconds || frames >= kMaxFrames) {
            ADD_FAILURE() << "script ran too long";
            break;
        }
        player_->Step(dt);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, coRef);
}

std::string ScriptName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, BridgesScript, ::testing::ValuesIn(FindScripts()), ScriptName);

}  // namespace
}  // namespace Game::Vek::Testing
