// The VM owner on its own (no main component): finding and creating it, calls into the VM and their
// references, the teardown and its script quit handler, the entry's failures, the debugger and
// profiler hooks, and the script-facing operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "lua/LuaLooper.h"
#include "script_runtime/LuaCoroutine.h"
#include "script_runtime/ZtUIOperateManager.h"
#include "tests/script_runtime/vmhost/VmHostTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using Game::Vek::LuaLoader;
using Game::Vek::LuaManager;
using vessa::LogType;
using vmhosttest::Probe;

class LuaManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vmhosttest::ResetAll();
        vmhosttest::UseTestRegistrations();
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    }
    void TearDown() override {
        LuaManager::Destroy();
        player.reset();
        vmhosttest::ResetAll();
        if (!scratch.empty()) fs::remove_all(scratch);
    }
    // A started VM whose core bundle holds `luaCore`.
    LuaManager* StartVm(const std::string& luaCore = vmhosttest::kLuaCore) {
        LuaLoader::SetLuaCoreLoadBundle(
            vessa::AssetBundle::LoadFromMemory(vmhosttest::CoreBundleImage(luaCore)));
        LuaManager* m = LuaManager::Get();
        m->InitStart();
        return m;
    }
    std::vector<lua::Value> Run(const std::string& code) {
        return LuaManager::Instance()->luaState()->DoString(code, "@test.lua");
    }
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const lua::Exception& e) {
            return e.message();
        }
        return {};
    }
    // Entries of the VM's registry table: every counted reference from C++ is one.
    static int RegistryEntries(lua::State* state) {
        lua_State* L = state->L();
        int n = 0;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX)) {
            ++n;
            lua_pop(L, 1);
        }
        return n;
    }
    static bool HasLooper() {
        vessa::GameObject* go = vessa::GameObject::Find("LuaManager");
        auto* looper = go ? go->GetComponent<lua::LuaLooper>() : nullptr;
        return looper && !looper->IsDestroyPending();
    }
    void InsertScript(const std::string& key, const std::string& text) {
        LuaLoader::InsertLuaScriptBytes(key, vmhosttest::Bytes(text), true);
    }

    std::unique_ptr<vessa::Player> player;
    vessa::test::LogCapture log;
    std::string scratch;
};

// Guards Get: an existing "LuaManager" object without the component gets it (no second object), and
// a second Get finds the same component with its VM and installed loader.
TEST_F(LuaManagerTest, GetUsesTheExistingObject) {
    vessa::GameObject* go = vessa::GameObject::Create("LuaManager");
    LuaManager* m = LuaManager::Get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject(), go);
    EXPECT_EQ(LuaManager::Get(), m);
    EXPECT_EQ(go->GetComponents<LuaManager>().size(), 1u);
    EXPECT_NE(m->luaState(), nullptr);
    EXPECT_TRUE(lua::FileHook::Installed());
}

// Guards the mended reference leak and the call rules: calls leave no reference behind; a missing
// global gives none with a log line; after Destroy none and no line.
TEST_F(LuaManagerTest, CallFunctionKeepsNoReferenceAndReportsMisses) {
    LuaManager* m = StartVm();
    Run("function Add(a, b) return a + b, 'sum' end");
    auto first = m->CallFunction("Add", {lua::Value(1), lua::Value(2)});
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[0].AsInteger(), 3);
    EXPECT_EQ((*first)[1].AsString(), "sum");
    first.reset();
    const int before = RegistryEntries(m->luaState());
    for (int i = 0; i < 1000; ++i) m->CallFunction("Add", {lua::Value(i), lua::Value(1)});
    EXPECT_EQ(RegistryEntries(m->luaState()), before);

    EXPECT_FALSE(m->CallFunction("Missing", {}));
    EXPECT_TRUE(log.Has(LogType::Error, "Lua function Missing not exists"));

    LuaManager::Destroy();
    log.Clear();
    EXPECT_FALSE(m->CallFunction("Add", {}));
    EXPECT_FALSE(m->GetFunction("Add"));
    EXPECT_FALSE(m->GetTable("UpdateBeat"));
    EXPECT_TRUE(log.entries().empty());
}

// Guards the mended teardown: a failing quit handler is an error line, and everything still goes:
// looper, wait modules, VM state, installed loader, the instance; a new VM can then be built.
TEST_F(LuaManagerTest, DestroyGoesOnWhenTheQuitHandlerFails) {
    StartVm();
    lua::FunctionHandle main = LuaManager::Instance()->GetFunction("LuaCoreMain");
    Probe::failQuit = true;
    LuaManager::Destroy();
    EXPECT_TRUE(log.Has(LogType::Error, "quit handler failed"));
    EXPECT_EQ(std::count(Probe::notes.begin(), Probe::notes.end(), "quit"), 1);
    EXPECT_EQ(LuaManager::Instance(), nullptr);
    EXPECT_FALSE(main.IsAlive());
    EXPECT_FALSE(lua::FileHook::Installed());
    EXPECT_FALSE(HasLooper());
    EXPECT_EQ(Game::Vek::LuaCoroutine::mb(), nullptr);
    player->Step(1.0 / 30);
    vessa::GameObject* go = vessa::GameObject::Find("LuaManager");
    ASSERT_NE(go, nullptr);  // the object stays
    EXPECT_EQ(go->GetComponent<LuaManager>(), nullptr);

    Probe::failQuit = false;
    StartVm();
    EXPECT_TRUE(HasLooper());
    EXPECT_EQ(go->GetComponents<LuaManager>().size(), 1u);
}

// Guards the application quit: the VM owner's quit callback tears the VM down, calling the scripts'
// quit handler once.
TEST_F(LuaManagerTest, ApplicationQuitDestroysTheVm) {
    StartVm();
    player->Shutdown();
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"core", "main", "quit"}));
    EXPECT_EQ(LuaManager::Instance(), nullptr);
    EXPECT_FALSE(lua::FileHook::Installed());
}

// Guards the quiet cases of the teardown: no quit handler means no call and no line; Destroy with
// nothing live does nothing.
TEST_F(LuaManagerTest, DestroyWithoutQuitHandlerIsQuiet) {
    StartVm("function LuaCoreMain() end");
    LuaManager::Destroy();
    LuaManager::Destroy();
    EXPECT_EQ(log.Count(LogType::Error, ""), 0u);
    EXPECT_EQ(LuaManager::Instance(), nullptr);
}

// Guards the start's failures: a missing entry or a failing core script is logged, no looper is
// added, the VM stays usable and nothing crashes.
TEST_F(LuaManagerTest, StartFailuresAreLoggedAndLeaveNoBeats) {
    struct Case {
        const char* core;
        const char* logged;
    };
    for (const Case& c : {Case{"x = 1", "Lua function LuaCoreMain not exists"},
                          Case{"error('core exploded')", "core exploded"},
                          Case{"function LuaCoreMain() error('entry exploded') end", "entry exploded"}}) {
        log.Clear();
        LuaManager* m = StartVm(c.core);
        EXPECT_TRUE(log.Has(LogType::Error, c.logged) || log.Has(LogType::Exception, c.logged)) << c.core;
        bool fromStart = false;
        for (auto& e : log.entries())
            fromStart |= e.type == LogType::Exception &&
                         e.stackTrace.find("LuaManager.InitStart") != std::string::npos;
        EXPECT_TRUE(fromStart) << c.core;
        EXPECT_FALSE(HasLooper()) << c.core;
        ASSERT_NE(m->luaState(), nullptr);
        EXPECT_EQ(Run("return 1 + 1")[0].AsInteger(), 2);
        LuaManager::Destroy();
        player->Step(1.0 / 30);
    }
}

// Guards the mended debugger hook: the address becomes the global's value as it stands and is never
// run as code; without the debugger folder there is a warning and no global.
TEST_F(LuaManagerTest, OpenZbsDebuggerSetsTheAddressAsAValue) {
    scratch = (fs::temp_directory_path() / ("vmhost-zbs-" + std::to_string(::getpid()))).string();
    fs::create_directories(scratch);
    vessa::Application::SetPaths(scratch + "/app", scratch + "/data", scratch + "/packaged",
                                 scratch + "/cache");
    StartVm();
    LuaManager* m = LuaManager::Instance();
    const std::string address = "127.0.0.1'; Injected = true; DebugServerIp = 'x";

    m->OpenZbsDebugger(address);
    EXPECT_TRUE(log.Has(LogType::Warning, "ZeroBraneStudio not install or LuaConst.zbsDir not right"));
    EXPECT_TRUE(Run("return DebugServerIp")[0].IsNil());

    fs::create_directories(LuaConst::zbsDir());
    EXPECT_EQ(LuaConst::zbsDir(), scratch + "/data/Android/Lua/mobdebug/");
    m->OpenZbsDebugger(address);
    EXPECT_EQ(Run("return DebugServerIp")[0].AsString(), address);
    EXPECT_TRUE(Run("return Injected")[0].IsNil());
    const auto& paths = m->luaState()->searchPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), LuaConst::zbsDir()), paths.end());
}

// Guards the profiler hooks: attach requires the module and starts it once, detach stops and drops
// it (a later attach starts again), and a teardown stops an attached profiler.
TEST_F(LuaManagerTest, ProfilerAttachDetachAndTeardown) {
    InsertScript("Profiler", R"(
        local P = {}
        function P.start(self) TestProbe.Note(self == P and "start" or "start?") end
        function P.stop(self) TestProbe.Note(self == P and "stop" or "stop?") end
        return P)");
    StartVm("function LuaCoreMain() end");
    LuaManager* m = LuaManager::Instance();
    Run("Game.Vek.LuaManager.Instance:AttachProfiler()");
    m->AttachProfiler();
    m->DetachProfiler();
    EXPECT_FALSE(m->profiler().IsAlive());
    m->DetachProfiler();
    m->AttachProfiler();
    EXPECT_TRUE(m->profiler().IsAlive());
    LuaManager::Destroy();
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"start", "stop", "start", "stop"}));
}

// Guards the release of the looper: beats stop at once, the VM stays and takes calls.
TEST_F(LuaManagerTest, ReleaseLooperKeepsTheVm) {
    StartVm();
    player->Step(1.0 / 30);
    ASSERT_FALSE(Probe::beats.empty());
    Run("Game.Vek.LuaManager.ReleaseLooper()");
    Probe::beats.clear();
    for (int i = 0; i < 5; ++i) player->Step(1.0 / 30);
    EXPECT_TRUE(Probe::beats.empty());
    EXPECT_NE(LuaManager::Instance()->luaState(), nullptr);
    EXPECT_EQ(Run("return Game.Vek.LuaManager.Instance:CallFunction('type', 1)[1]")[0].AsString(), "number");
}

// Guards the script surface: the static and instance operations, no constructor, Close's message,
// and a script-side Destroy that waits for the next frame instead of closing the running VM.
TEST_F(LuaManagerTest, ScriptSurface) {
    InsertScript("Extra", "return 'extra', 2");
    StartVm();
    auto r = Run(R"(
        local M = Game.Vek.LuaManager
        local m = M.Instance
        Tbl = {k = 5}
        function Sum(a, b) return a + b end
        local results = m:CallFunction("Sum", 4, 5)
        local a, b = table.unpack(m:DoFile("Extra.lua"))
        m:LuaGC()
        return m == M.Get(), m.luaState ~= nil, M.New == nil, results[1], m:CallFunction("Nope") == nil,
               a, b, m:GetTable("Tbl").k == 5, m:GetFunction("Sum") ~= nil, tostring(m)
    )");
    ASSERT_EQ(r.size(), 10u);
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_TRUE(r[2].AsBool());
    EXPECT_EQ(r[3].AsInteger(), 9);
    EXPECT_TRUE(r[4].AsBool());
    EXPECT_EQ(r[5].AsString(), "extra");
    EXPECT_EQ(r[6].AsInteger(), 2);
    EXPECT_TRUE(r[7].AsBool());
    EXPECT_TRUE(r[8].AsBool());
    EXPECT_NE(r[9].AsString().find("LuaManager"), std::string::npos);

    EXPECT_NE(ErrorOf("Game.Vek.LuaManager.Instance:Close()").find(LuaManager::kCloseMessage),
              std::string::npos);

    Run("Game.Vek.LuaManager.Destroy()");
    EXPECT_NE(LuaManager::Instance(), nullptr);  // not under the running script
    player->Step(1.0 / 30);
    EXPECT_EQ(LuaManager::Instance(), nullptr);
}

// Guards ZtUIOperateManager: the script global gets the key and one table of the arguments in
// order; without the global, or without a VM, nothing runs and the result says so; a script error
// is logged and gives false.
TEST_F(LuaManagerTest, ZtUIOperateManagerCallsTheScriptGlobal) {
    EXPECT_FALSE(ZtUIOperateManager::OpenView("none", {}));  // no VM yet
    StartVm();
    EXPECT_FALSE(ZtUIOperateManager::OpenView("bag", {}));
    EXPECT_TRUE(log.Has(LogType::Error, "LuaZtUIOperationOpenView"));
    Run(R"(function LuaZtUIOperationOpenView(key, args)
        opened = key .. ":" .. #args .. ":" .. tostring(args[1]) .. "," .. tostring(args[2]) .. "," .. tostring(args[3])
        if key == "bad" then error("view failed") end
    end)");
    EXPECT_TRUE(ZtUIOperateManager::OpenView("bag", {lua::Value(7), lua::Value("tab"), lua::Value(true)}));
    EXPECT_EQ(Run("return opened")[0].AsString(), "bag:3:7,tab,true");
    EXPECT_TRUE(ZtUIOperateManager::OpenView("shop", {}));
    EXPECT_EQ(Run("return opened")[0].AsString(), "shop:0:nil,nil,nil");
    log.Clear();
    EXPECT_FALSE(ZtUIOperateManager::OpenView("bad", {}));
    EXPECT_TRUE(log.Has(LogType::Exception, "view failed"));
}

}  // namespace
