// Shared pieces of the VM host tests and benchmark: a fixture device whose packaged core script
// bundle holds the binding's base scripts and a test "LuaCore.lua", a headless Player on a manual
// clock with the resource paths and the asset loader set up as the launcher leaves them, and a small
// script probe (TestProbe.*) through which the test scripts report to C++. The engine classes come
// from the Lua test runner's registration, set into the "engine" slot of the registration list.
// Every process-wide static the host touches is put back by ResetAll.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/player/Player.h"
#include "engine/time/Time.h"
#include "launcher/hooks/LauncherSdkHooks.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "lua/Binding.h"
#include "script_api/base/ScriptVmControl.h"
#include "script_runtime/CrashReportAgent.h"
#include "script_runtime/CustomLuaBinder.h"
#include "script_runtime/Loom.h"
#include "script_runtime/LuaConst.h"
#include "script_runtime/LuaLoader.h"
#include "script_runtime/LuaManager.h"
#include "script_runtime/LuaRegistrationList.h"
#include "script_runtime/MainApp.h"
#include "script_runtime/MainAppHooks.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/support/FrameWait.h"
#include "tests/support/TestDevice.h"

namespace vmhosttest {

// What the test scripts report.
struct Probe {
    static inline std::vector<std::string> notes;
    static inline std::vector<std::pair<std::string, double>> beats;
    static inline bool failQuit = false;
    static inline std::function<void()> onMainReturned;

    static void Reset() {
        notes.clear();
        beats.clear();
        failQuit = false;
        onMainReturned = nullptr;
    }
    static void Register(lua::Registry& reg) {
        reg.Function("TestProbe.Note", [](const std::string& s) { notes.push_back(s); });
        reg.Function("TestProbe.Beat", [](const std::string& s, double v) { beats.emplace_back(s, v); });
        reg.Function("TestProbe.FailQuit", [] { return failQuit; });
        reg.Function("TestProbe.MainReturned", [] {
            if (onMainReturned) onMainReturned();
        });
        reg.Function("TestProbe.PreloadOrder", [] {
            auto* m = Game::Vek::LuaManager::Instance();
            return m ? m->preloadOrder() : std::vector<std::string>();
        });
    }
};

// The core script the end-to-end tests run: reports its load, its entry, the three beats and the
// quit handler, which fails on request.
inline const char* kLuaCore = R"(
TestProbe.Note("core")
function LuaCoreMain()
    TestProbe.Note("main")
    UpdateBeat:Add(function(dt, udt) TestProbe.Beat("update", dt) end)
    LateUpdateBeat:Add(function() TestProbe.Beat("late", 0) end)
    FixedUpdateBeat:Add(function(fdt) TestProbe.Beat("fixed", fdt) end)
    TestProbe.MainReturned()
end
function OnApplicationQuit()
    TestProbe.Note("quit")
    if TestProbe.FailQuit() then error("quit handler failed") end
end
)";

inline std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// A core script bundle: the base scripts (under "System/<name>") and "Lua/LuaCore".
inline std::vector<uint8_t> CoreBundleImage(
    const std::string& luaCore, vessa::BundleCompression compression = vessa::BundleCompression::LZ4) {
    std::vector<vessa::BundleSource> assets;
    for (std::string_view name : lua::BaseScripts::Names()) {
        std::string key(name.substr(0, name.size() - 4));
        assets.push_back({"System/" + key, vessa::AssetKind::Text, Bytes(*lua::BaseScripts::Find(name))});
    }
    assets.push_back({"Lua/LuaCore", vessa::AssetKind::Text, Bytes(luaCore)});
    return vessa::BundleWriter::Write(assets, compression);
}

inline void ResetAll() {
    vessa::Application::ResetForTests();
    Game::Plugin::GameSetting::ResetForTests();
    CustomLog::ResetForTests();
    Resource::ResourcePath::ResetForTests();
    Resource::EorEncrypt::Instance().ResetForTests();
    Game::Plugin::PlatformTools::ResetForTests();
    Game::Vek::LuaLoader::ClearAllLuaScript();
    Game::Vek::LuaLoader::SetReadDelete(false);
    lua::FileHook::Install(nullptr);
    MainAppHooks::Reset();
    LauncherSdkHooks::Set({});
    Game::Vek::ScriptVmControl::Reset();
    LuaRegistrationList::ClearSlots();
    CustomLuaBinder::SetProtoParser(nullptr);
    LuaConst::openLuaSocket = true;
    LuaConst::openLuaDebugger = false;
    CrashReportAgent::Instance().ResetForTests();
    MainApp::CurTime = 0;
    Probe::Reset();
}

// The engine classes and the probe, for every VM the host creates.
inline void UseTestRegistrations() {
    LuaRegistrationList::SetSlot("engine", [](lua::Registry& reg) {
        luatest::RegisterTestEngine(reg);
        reg.Class<vessa::AssetBundle>("VessaEngine.AssetBundle");
        Probe::Register(reg);
    });
}

// A started VM without the main component: the core bundle is set on the loader directly.
class StartedVm {
public:
    StartedVm() {
        ResetAll();
        UseTestRegistrations();
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    }
    ~StartedVm() {
        Game::Vek::LuaManager::Destroy();
        player.reset();
        ResetAll();
    }
    Game::Vek::LuaManager* Start(const std::string& luaCore = "function LuaCoreMain() end") {
        Game::Vek::LuaLoader::SetLuaCoreLoadBundle(
            vessa::AssetBundle::LoadFromMemory(CoreBundleImage(luaCore)));
        Game::Vek::LuaManager* m = Game::Vek::LuaManager::Get();
        m->InitStart();
        return m;
    }
    std::vector<lua::Value> Run(const std::string& code) {
        return Game::Vek::LuaManager::Instance()->luaState()->DoString(code, "@test.lua");
    }
    // The error text of a chunk that must fail (empty when it did not).
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const lua::Exception& e) {
            return e.message();
        }
        return {};
    }

    std::unique_ptr<vessa::Player> player;
};

// A device with the core bundle packaged where the loader looks for "lua/luacore", a Player on a
// manual clock, and the launcher's object carrying the asset loader. StartClient adds MainApp.
class HostWorld {
public:
    explicit HostWorld(const std::string& luaCore = kLuaCore, bool packageCore = true) {
        ResetAll();
        UseTestRegistrations();
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        if (packageCore) {
            auto image = CoreBundleImage(luaCore);
            device.AddPackagedFile("Android/lua/luacore.assetbundle",
                                   std::string(image.begin(), image.end()));
        }
        mounted = device.Write() && vessa::Device::Mount(device.folder());
        Resource::ResourcePath::Init();
        Resource::ResourcePath::InitEncrypt();
        launcher = vessa::GameObject::Create("Launcher");
        vessa::Object::DontDestroyOnLoad(launcher);
        launcher->AddComponent<Resource::EncryptLoadManager>()->CheckIsEncrypt();
    }
    ~HostWorld() {
        Game::Vek::LuaManager::Destroy();
        Game::Vek::Loom::Destroy();
        player.reset();
        ResetAll();
        vessa::Device::Unmount();
        ResetAll();
    }

    MainApp* StartClient() { return launcher->AddComponent<MainApp>(); }
    void Step(double seconds) { player->Step(seconds); }
    // Steps 1/60 s frames until done, with a real-time deadline.
    bool StepUntil(const std::function<bool()>& done) { return vessa::test::StepUntil(*player, done); }
    // Steps frames until the scripts' entry ran `times` times in total.
    bool WaitForMain(size_t times = 1) {
        return StepUntil([&] {
            size_t n = 0;
            for (auto& s : Probe::notes) n += s == "main";
            return n >= times;
        });
    }

    vessa::test::TestDevice device;
    std::unique_ptr<vessa::Player> player;
    vessa::GameObject* launcher = nullptr;
    bool mounted = false;
};

}  // namespace vmhosttest
