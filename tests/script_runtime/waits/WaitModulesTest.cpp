// Runs the wait-module test scripts (tests/script_runtime/waits/scripts/*.lua), one test case per
// script. Each script runs as a coroutine in a fresh headless Player on a manual clock, in a started
// VM with the runtime registered and the three wait modules installed on the "LuaManager" object, as
// the VM host does it. `test.step(seconds)` runs one frame; `rt` gives the scripts the frame
// counter, a VM release (the three RemoveCortoutine calls) and asynchronous operations to wait on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/routine/AsyncOperation.h"
#include "engine/time/Time.h"
#include "script_runtime/LuaCoroutine.h"
#include "script_runtime/LuaLoadCoroutine.h"
#include "script_runtime/LuaUpdateCoroutine.h"
#include "tests/lua/runner/TestHelper.h"
#include "tests/script_runtime/RuntimeTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace Game::Vek;

const fs::path kScripts = fs::path(VESSA_SOURCE_DIR) / "tests/script_runtime/waits/scripts";

std::vector<std::string> FindScripts() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(kScripts, ec))
        if (e.path().extension() == ".lua") out.push_back(e.path().filename().replace_extension().string());
    std::sort(out.begin(), out.end());
    return out;
}

void RegisterRuntimeHelpers(lua::Registry& reg, vessa::GameObject* host) {
    reg.Class<vessa::AsyncOperation>("VessaEngine.AsyncOperation")
        .Property("isDone", &vessa::AsyncOperation::isDone)
        .Method("MarkDone", &vessa::AsyncOperation::MarkDone);
    reg.Function("rt.frame", [] { return vessa::Time::frameCount(); });
    reg.Function("rt.newOperation", [] { return std::make_shared<vessa::AsyncOperation>(); });
    reg.Function("rt.release", [host] {
        LuaCoroutine::RemoveCortoutine(host);
        LuaLoadCoroutine::RemoveCortoutine(host);
        LuaUpdateCoroutine::RemoveCortoutine(host);
    });
}

class WaitScript : public runtimetest::RuntimeTest, public testing::WithParamInterface<std::string> {};

// Guards: whatever the script checks; every script gets a fresh VM, scene and clock, and its run is
// bounded in simulated time and frames.
TEST_P(WaitScript, Passes) {
    constexpr int kMaxFrames = 10000;
    luatest::LogLines logs;
    struct LogHook {
        int id;
        ~LogHook() { vessa::Logger::RemoveCallback(id); }
    } hook{vessa::Logger::AddMainThreadCallback(
        [&logs](const std::string& c, const std::string&, vessa::LogType t) {
            logs.lines.push_back(std::string(vessa::LogTypeName(t)) + ": " + c);
        })};
    lua::State& st = NewState();
    st.Start();
    vessa::GameObject* host = vessa::GameObject::Create("LuaManager");
    {
        lua::Registry reg(st);
        luatest::RegisterTestHelper(reg, logs);
        RegisterRuntimeHelpers(reg, host);
    }
    LuaCoroutine::AddCortoutine(st, host);
    LuaLoadCoroutine::AddCortoutine(st, host);
    LuaUpdateCoroutine::AddCortoutine(st, host);

    std::ifstream in(kScripts / (GetParam() + ".lua"), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    std::stringstream source;
    source << in.rdbuf();
    lua_State* L = st.L();
    lua_State* co = lua_newthread(L);
    int coRef = luaL_ref(L, LUA_REGISTRYINDEX);
    std::string chunk = "@" + GetParam() + ".lua";
    ASSERT_EQ(luaL_loadbufferx(co, source.str().data(), source.str().size(), chunk.c_str(), "t"), LUA_OK)
        << lua_tostring(co, -1);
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
        if (frames >= kMaxFrames || !(dt >= 0) || dt > 10) {
            ADD_FAILURE() << "script ran past " << kMaxFrames << " frames or stepped by " << dt;
            break;
        }
        player->Step(dt);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, coRef);
}

INSTANTIATE_TEST_SUITE_P(Scripts, WaitScript, testing::ValuesIn(FindScripts()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
