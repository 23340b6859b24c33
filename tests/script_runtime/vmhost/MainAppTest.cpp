// The client's script host end to end, on a fixture device: the main component fixes the frame
// timing, starts its services, loads the packaged core bundle, builds the VM and starts it; the
// beats run; a restart asked for by the scripts builds a new VM from a freshly loaded bundle; a
// release stops beats and waits while the VM stays.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/LogType.h"
#include "launcher/hooks/LauncherSdkHooks.h"
#include "script_api/facade/CSToLuaInterManager.h"
#include "tests/script_runtime/vmhost/VmHostTestSupport.h"
#include "tests/support/LogCapture.h"
#include "ui/DirtyFontHandleManager.h"
#include "ui/UIUpdateHelper.h"

namespace {

using Game::Vek::LuaLoader;
using Game::Vek::LuaManager;
using vmhosttest::HostWorld;
using vmhosttest::Probe;

size_t CountNotes(const std::string& what) {
    return static_cast<size_t>(std::count(Probe::notes.begin(), Probe::notes.end(), what));
}

// One frame of beats: one or more fixed steps (how many depends on the accumulated time), then one
// update and one late update.
void ExpectOneFrameOfBeats() {
    std::vector<std::string> names;
    for (auto& [name, value] : Probe::beats) names.push_back(name);
    ASSERT_GE(names.size(), 3u);
    const size_t fixed = names.size() - 2;
    EXPECT_EQ(std::count(names.begin(), names.begin() + static_cast<long>(fixed), "fixed"),
              static_cast<long>(fixed));
    EXPECT_EQ(names[fixed], "update");
    EXPECT_EQ(names[fixed + 1], "late");
}

// Guards the whole start: services on the main object, the point event, the timing values (30 frames
// a second on a phone, the fixed step as the float nearest 1/30, not 0.0333), the VM made only after
// the bundle loaded and started 0.2 s later, and the three beats in frame order with their steps.
TEST(MainAppTest, StartsTheVmAndRunsTheBeats) {
    HostWorld world;
    ASSERT_TRUE(world.mounted);
    std::vector<std::string> points;
    LauncherSdkHooks::Set({[&](const std::string& p) { points.push_back(p); }, {}, {}});
    bool marked = false;
    MainAppHooks::markCSMainStart = [&] { marked = true; };

    MainApp* app = world.StartClient();
    EXPECT_TRUE(marked);
    EXPECT_EQ(MainApp::Instance(), app);
    EXPECT_EQ(LuaManager::Instance(), nullptr);  // nothing before the first frame

    world.Step(1.0 / 30);
    EXPECT_EQ(points, std::vector<std::string>{"CS Main Logic Start"});
    EXPECT_EQ(vessa::Time::targetFrameRate(), 30);
    EXPECT_EQ(vessa::Time::fixedDeltaTime(), 0.033333335f);
    EXPECT_NE(vessa::Time::fixedDeltaTime(), 0.0333f);
    EXPECT_FLOAT_EQ(vessa::Time::maximumDeltaTime(), 0.1f);
    EXPECT_NE(Game::Vek::Loom::Instance(), nullptr);
    EXPECT_NE(world.launcher->GetComponent<UIUpdateHelper>(), nullptr);
    EXPECT_NE(world.launcher->GetComponent<Game::Vek::DirtyFontHandleManager>(), nullptr);

    ASSERT_TRUE(world.StepUntil([] { return LuaManager::Instance() != nullptr; }));
    const double created = vessa::Time::timeAsDouble();
    EXPECT_NE(LuaLoader::luaCoreLoadBundle(), nullptr);
    EXPECT_TRUE(Probe::notes.empty());  // created, not started
    ASSERT_TRUE(world.WaitForMain());
    EXPECT_GE(vessa::Time::timeAsDouble() - created, 0.2 - 1e-6);
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"core", "main"}));

    world.Step(1.0 / 30);  // the looper's first frame starts it, after that frame's fixed steps
    Probe::beats.clear();
    world.Step(0.04);
    ExpectOneFrameOfBeats();
    EXPECT_FLOAT_EQ(static_cast<float>(Probe::beats.front().second), MainApp::kFixedStep);
    EXPECT_FLOAT_EQ(static_cast<float>(Probe::beats[Probe::beats.size() - 2].second), 0.04f);
    EXPECT_FLOAT_EQ(MainApp::CurTime, vessa::Time::time());
}

// Guards the fixed-step network hook: called once per fixed step with the fixed-step time and the
// step length, also while no VM exists.
TEST(MainAppTest, DrivesTheNetworkEachFixedStep) {
    HostWorld world("", false);  // no core bundle: the VM never comes
    std::vector<std::pair<float, float>> calls;
    MainApp::SetFixedStepHook([&](float t, float tick) { calls.emplace_back(t, tick); });
    world.StartClient();
    world.Step(1.0 / 30);
    calls.clear();
    world.Step(0.04);
    ASSERT_GE(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].first, vessa::Time::fixedTime());
    EXPECT_EQ(calls[0].second, MainApp::kFixedStep);
    ASSERT_TRUE(world.StepUntil([&] { return calls.size() > 20; }));
    EXPECT_EQ(LuaManager::Instance(), nullptr);
}

// Guards the missing core bundle: an error line with the loader's text, no VM, no retry, and the
// main component goes on.
TEST(MainAppTest, MissingCoreBundleIsAnErrorLineAndNoVm) {
    HostWorld world("", false);
    vessa::test::LogCapture log;
    world.StartClient();
    ASSERT_TRUE(world.StepUntil([&] { return log.Has(vessa::LogType::Error, "Load Lua Core Error:"); }));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "lua/luacore"));
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 30);
    EXPECT_EQ(LuaManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(vessa::LogType::Error, "Load Lua Core Error:"), 1u);
}

// Guards the crash-reporting agent's start order and its two skips: no launcher is an error line,
// an empty id a plain line; the id never reaches a log line.
TEST(MainAppTest, CrashReportAgentStartsInOrder) {
    struct Case {
        std::optional<std::string> id;
        bool fake;  // false: the default, which finds no launcher component here
        bool started;
    };
    for (const Case& c : {Case{"5f0e2d4c6b", true, true}, Case{"", true, false},
                          Case{std::nullopt, true, false}, Case{std::nullopt, false, false}}) {
        HostWorld world("", false);
        vessa::test::LogCapture log;
        if (c.fake) MainAppHooks::crashReportAppId = [&] { return c.id; };
        world.StartClient();
        world.Step(1.0 / 30);
        CrashReportAgent& agent = CrashReportAgent::Instance();
        EXPECT_EQ(agent.started(), c.started);
        if (c.started) {
            EXPECT_EQ(agent.calls(),
                      (std::vector<std::string>{"SetDebugMode", "Start", "EnableExceptionCapture",
                                                "SetAutoReportLevel", "Log"}));
            EXPECT_EQ(agent.appId(), *c.id);
            EXPECT_FALSE(agent.debugMode());
            EXPECT_TRUE(agent.exceptionCapture());
            EXPECT_EQ(agent.autoReportLevel(), 6);
            ASSERT_EQ(agent.lines().size(), 1u);
            EXPECT_EQ(agent.lines()[0].level, 2);
            EXPECT_TRUE(log.Has(vessa::LogType::Log, "starting the crash-reporting agent"));
            for (auto& e : log.entries()) EXPECT_EQ(e.message.find(*c.id), std::string::npos) << e.message;
        } else {
            EXPECT_TRUE(agent.calls().empty());
            EXPECT_EQ(log.Has(vessa::LogType::Error, "no launcher component"), !c.id.has_value());
        }
    }
}

// Guards the restart asked for by the scripts: the quit handler runs, the old VM's handles go dead,
// the old core bundle is unloaded and a fresh one is loaded, and the new VM runs its entry and beats.
TEST(MainAppTest, RestartBuildsANewVmFromAFreshBundle) {
    HostWorld world;
    world.StartClient();
    ASSERT_TRUE(world.WaitForMain());
    LuaManager* first = LuaManager::Instance();
    const int firstId = first->GetInstanceID();  // the address may be reused by the new one
    lua::FunctionHandle oldMain = first->GetFunction("LuaCoreMain");
    ASSERT_TRUE(oldMain.IsAlive());
    vessa::Ref<vessa::AssetBundle> oldBundle(LuaLoader::luaCoreLoadBundle());

    first->luaState()->DoString("Game.Vek.CSToLuaInterManager.ReStartLuaVm()");
    EXPECT_TRUE(MainApp::Instance()->restarting());
    ASSERT_TRUE(world.WaitForMain(2));
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"core", "main", "quit", "core", "main"}));
    EXPECT_FALSE(oldMain.IsAlive());
    EXPECT_FALSE(oldBundle);  // unloaded
    EXPECT_NE(LuaLoader::luaCoreLoadBundle(), nullptr);
    LuaManager* second = LuaManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstId);
    EXPECT_EQ(second->gameObject(), vessa::GameObject::Find("LuaManager"));
    EXPECT_FALSE(MainApp::Instance()->restarting());

    world.Step(1.0 / 30);  // the looper's first frame starts it, after that frame's fixed steps
    Probe::beats.clear();
    world.Step(0.04);
    ExpectOneFrameOfBeats();
}

// Guards the mended restart: a script error in "OnApplicationQuit" is an error line and the
// teardown and the restart go on, so the new VM is built all the same.
TEST(MainAppTest, FailingQuitHandlerDoesNotStopTheRestart) {
    HostWorld world;
    vessa::test::LogCapture log;
    world.StartClient();
    ASSERT_TRUE(world.WaitForMain());
    Probe::failQuit = true;
    LuaManager::Instance()->luaState()->DoString("Game.Vek.CSToLuaInterManager.ReStartLuaVm()");
    ASSERT_TRUE(world.WaitForMain(2));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "quit handler failed"));
    EXPECT_EQ(CountNotes("quit"), 1u);
    EXPECT_EQ(vessa::GameObject::Find("LuaManager")->GetComponents<LuaManager>().size(), 1u);
    world.Step(1.0 / 30);  // the looper's first frame starts it, after that frame's fixed steps
    Probe::beats.clear();
    world.Step(0.04);
    ExpectOneFrameOfBeats();  // one looper: one update and one late update
}

// Guards the release: no beat and no pending wait runs afterwards, while the VM state and its owner
// stay and scripts can still be called.
TEST(MainAppTest, ReleaseStopsBeatsAndWaitsButKeepsTheVm) {
    HostWorld world;
    world.StartClient();
    ASSERT_TRUE(world.WaitForMain());
    LuaManager* manager = LuaManager::Instance();
    manager->luaState()->DoString(R"(
        LuaCoroutine.WaitForSeconds(0.5, function() TestProbe.Note("late wait") end)
        LuaUpdateCoroutine.WaitForEndOfFrame(function() TestProbe.Note("eof wait") end)
        function Answer(a, b) return a + b end
        Game.Vek.CSToLuaInterManager.ReleaseLuaVM()
    )");
    Probe::beats.clear();
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 30);
    EXPECT_TRUE(Probe::beats.empty());
    EXPECT_EQ(CountNotes("late wait") + CountNotes("eof wait"), 0u);
    EXPECT_EQ(LuaManager::Instance(), manager);
    ASSERT_NE(manager->luaState(), nullptr);
    auto results = manager->CallFunction("Answer", {lua::Value(2), lua::Value(3)});
    ASSERT_TRUE(results && results->size() == 1);
    EXPECT_EQ(results->front().AsInteger(), 5);
    EXPECT_EQ(LuaLoader::luaCoreLoadBundle(), nullptr);
    EXPECT_TRUE(vessa::AssetBundle::GetAllLoadedAssetBundles().empty());
}

}  // namespace
