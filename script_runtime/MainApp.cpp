#include "script_runtime/MainApp.h"

#include <sstream>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/GC.h"
#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "launcher/hooks/LauncherSdkHooks.h"
#include "launcher/loader/EncryptLoadInfo.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/log/CustomLog.h"
#include "launcher/scene/GameObjectExtend.h"
#include "launcher/settings/PluginNameDefine.h"
#include "script_api/base/ScriptVmControl.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "script_runtime/CrashReportAgent.h"
#include "script_runtime/Loom.h"
#include "script_runtime/LuaLoader.h"
#include "script_runtime/LuaManager.h"
#include "script_runtime/MainAppHooks.h"
#include "ui/DirtyFontHandleManager.h"
#include "ui/UIUpdateHelper.h"

using Game::Vek::CSGameIDPool;
using Game::Vek::LuaLoader;
using Game::Vek::LuaManager;
using Game::Vek::ScriptVmControl;
using vessa::WaitForNextFrame;
using vessa::WaitForSeconds;

namespace {

vessa::Ref<MainApp>& Live() {
    static auto* ref = new vessa::Ref<MainApp>();  // no engine handle may run at exit
    return *ref;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

MainApp* MainApp::Instance() {
    return Live().Get();
}

void MainApp::SetFixedStepHook(std::function<void(float curTime, float tick)> hook) {
    MainAppHooks::fixedStepUpdate = std::move(hook);
}

void MainApp::Awake() {
    if (MainAppHooks::markCSMainStart) MainAppHooks::markCSMainStart();
    vessa::Object::DontDestroyOnLoad(gameObject());
    Live() = this;
    ScriptVmControl::restartLuaVm = [] {
        if (MainApp* app = Instance()) app->RestartLuaVm();
    };
    ScriptVmControl::releaseLuaVM = [] {
        if (MainApp* app = Instance()) app->ReleaseLuaVM();
    };
}

void MainApp::OnDestroy() {
    if (Live().Get() != this) return;
    Live() = nullptr;
    ScriptVmControl::restartLuaVm = nullptr;
    ScriptVmControl::releaseLuaVM = nullptr;
}

void MainApp::Start() {
    StartCoroutine(CoStart(), "CoStart");
}

void MainApp::StartGame() {
    StartCoroutine(CoStart(), "CoStart");
}

vessa::Routine MainApp::CoStart() {
    LauncherSdkHooks::RecordPointEvent("CS Main Logic Start");
    StartInit();
    StartLuaVm();
    co_return;
}

void MainApp::StartInit() {
    vessa::Screen::set_sleepTimeout(vessa::SleepTimeout::NeverSleep);
    const auto platform = vessa::Application::platform();
    const bool windows = platform == vessa::RuntimePlatform::WindowsEditor ||
                         platform == vessa::RuntimePlatform::WindowsPlayer;
    vessa::Application::set_targetFrameRate(windows ? 60 : 30);
    vessa::Time::set_fixedDeltaTime(kFixedStep);
    vessa::Time::set_maximumDeltaTime(kMaximumStep);
    InitComponent();
}

void MainApp::InitComponent() {
    StartCrashReportAgent();
    vessa::GameObject* go = gameObject();
    if (vessa::PlayerPrefs::GetInt(PluginNameDefine::Debug_Fps_Keep_Show, 0) >= 1 &&
        MainAppHooks::addFrameFpsLooker)
        MainAppHooks::addFrameFpsLooker(go);
    Game::Vek::Loom::Create();
    GameObjectExtend::TryGetComponent<UIUpdateHelper>(go);
    if (MainAppHooks::addAppStateHelper) MainAppHooks::addAppStateHelper(go);
    GameObjectExtend::TryGetComponent<Game::Vek::DirtyFontHandleManager>(go);
}

void MainApp::StartCrashReportAgent() {
    std::optional<std::string> id;
    if (MainAppHooks::crashReportAppId) id = MainAppHooks::crashReportAppId();
    if (!id) {
        vessa::Debug::LogError("MainApp: no launcher component; the crash-reporting agent is not started");
        return;
    }
    if (id->empty()) {
        vessa::Debug::Log("MainApp: the crash-reporting application id is missing; the agent is not started");
        return;
    }
    CrashReportAgent& agent = CrashReportAgent::Instance();
    agent.SetDebugMode(false);
    vessa::Debug::Log("MainApp: starting the crash-reporting agent");
    agent.Start(*id);
    agent.EnableExceptionCapture(true);
    agent.SetAutoReportLevel(CrashReportAgent::kException);
    agent.Log(CrashReportAgent::kInfo, "crash-reporting agent started");
}

void MainApp::StartLuaVm() {
    CSGameIDPool::Instance().EnableEditorLog(true);
    StartCoroutine(LoadAndInitLuaCoreScript(), "LoadAndInitLuaCoreScript");
}

vessa::Routine MainApp::LoadAndInitLuaCoreScript() {
    using Resource::EncryptLoadInfo;
    using Resource::EncryptLoadManager;
    auto request = EncryptLoadInfo::NewLoadBundle(Lower("Lua/LuaCore"), std::nullopt);
    if (!EncryptLoadManager::Instance()) {
        CustomLog::LogerError("Load Lua Core Error:EncryptLoadManager.Instance is none");
        request->Dispose();
        if (MainAppHooks::coreLoadFailed) MainAppHooks::coreLoadFailed("EncryptLoadManager.Instance is none");
        co_return;
    }
    request->StartLoadAssetBundle();
    // The loader's routine lives on its component: should that go, the request never finishes.
    while (!request->isDone && EncryptLoadManager::Instance()) co_await WaitForNextFrame();

    if (vessa::AssetBundle* bundle = request->bundle.Get()) {
        LuaLoader::SetLuaCoreLoadBundle(bundle);
        vessa::Ref<LuaManager> manager(LuaManager::Get());
        co_await WaitForSeconds(kVmStartDelay);
        if (manager && manager.Get() == LuaManager::Instance()) InitStartAndLog();
    } else {
        std::string error = request->isDone ? request->error.value_or("") : "the asset loader is gone";
        CustomLog::LogerError("Load Lua Core Error:" + error);
        request->Dispose();
        if (MainAppHooks::coreLoadFailed) MainAppHooks::coreLoadFailed(error);
        co_return;
    }
    request->Dispose();  // the bundle stays loaded, with the loader
}

void MainApp::InitStartAndLog() {
    if (LuaManager* manager = LuaManager::Instance()) manager->InitStart();
    if (CustomLog::bLogNormal) {
        std::ostringstream line;
        line << "start lua vm finish time=" << vessa::Time::realtimeSinceStartup();
        CustomLog::Loger(line.str());
    }
}

void MainApp::OnlyInitLuaVm() {
    StartCoroutine(OnlyInitRoutine(), "OnlyInitLuaVm");
}

vessa::Routine MainApp::OnlyInitRoutine() {
    co_await WaitForNextFrame();
    LuaManager::Get();
    co_await WaitForSeconds(kVmStartDelay);
    InitStartAndLog();
    co_await WaitForNextFrame();
}

void MainApp::RestartLuaVm() {
    if (*restarting_) {
        vessa::Debug::LogWarning("MainApp.RestartLuaVm: a restart is already running");
        return;
    }
    CSGameIDPool::Instance().EnableEditorLog(false);
    if (MainAppHooks::startExecptionListen) MainAppHooks::startExecptionListen();
    *restarting_ = true;
    StartCoroutine(RestartRoutine(restarting_), "_RestartLuaVm");
}

vessa::Routine MainApp::RestartRoutine(std::shared_ptr<bool> running) {
    // Each step waits, so the engine finishes destroying the old VM owner before the next one looks
    // for the "LuaManager" object again. Destroy logs script errors and always finishes. The flag
    // is shared with the routine, which clears it however it ends.
    struct ClearFlag {
        std::shared_ptr<bool> flag;
        ~ClearFlag() { *flag = false; }
    } clear{std::move(running)};
    co_await WaitForSeconds(kRestartStepDelay);
    LuaManager::Destroy();
    co_await WaitForSeconds(kRestartStepDelay);
    LuaLoader::ClearAllLuaScript();
    co_await WaitForSeconds(kRestartStepDelay);
    vessa::AssetBundle::UnloadAllAssetBundles(false);
    vessa::Resources::UnloadUnusedAssets();
    vessa::GC::Collect();
    co_await WaitForSeconds(kRestartStepDelay);
    StartLuaVm();
}

void MainApp::ReleaseLuaVM() {
    CSGameIDPool::Instance().EnableEditorLog(false);
    LuaManager::ReleaseLooper();
    LuaLoader::ClearAllLuaScript();
    vessa::AssetBundle::UnloadAllAssetBundles(true);
    vessa::Resources::UnloadUnusedAssets();
    vessa::GC::Collect();
}

void MainApp::Update() {
    CurTime = vessa::Time::time();
}

void MainApp::FixedUpdate() {
    CurTime = vessa::Time::fixedTime();
    if (MainAppHooks::fixedStepUpdate) MainAppHooks::fixedStepUpdate(CurTime, vessa::Time::fixedDeltaTime());
}
