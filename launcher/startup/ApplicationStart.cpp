// ApplicationStart: creation, the main start-up routine, the script-visible operations and the
// engine-exception capture with its error view. The stages themselves are in
// ApplicationStartStages.cpp, the hand-over of the game code in ApplicationStartHandOver.cpp.
#include "launcher/startup/ApplicationStart.h"

#include <utility>

#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/hooks/LauncherSdkHooks.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/log/CustomLog.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/settings/WebSDKGameSetting.h"
#include "launcher/unzip/ZipHandle.h"
#include "launcher/update_ui/UpdateBaseErrorView.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"

using vessa::Routine;
using vessa::WaitForNextFrame;
using vessa::WaitForSeconds;

namespace {

bool Succeeded(const vessa::RoutineHandle& h) {
    return h.status() == vessa::RoutineStatus::Succeeded;
}

}  // namespace

void ApplicationStart::Awake() {
    s_instance = this;
    vessa::Screen::set_sleepTimeout(vessa::SleepTimeout::NeverSleep);
    vessa::Application::set_backgroundLoadingPriority(vessa::ThreadPriority::High);
    vessa::Object::DontDestroyOnLoad(gameObject());
    vessa::Screen::set_fullScreen(true);

    // The seams of the launcher's services that the start-up fills in (docs/launcher.md).
    Resource::ResourceRecord::SetDataDirectorySource([] { return Resource::ResourcePath::localPath; });
    CustomLog::SetApkFileExistsProbe(
        [](const std::string& path) { return Game::Plugin::PlatformTools::Instance().IsApkFileExist(path); });
    Resource::EncryptLoadManager::WireRecoveries();
    Resource::UpdateBaseUIManager::SetRoutineHost(this);
}

void ApplicationStart::Start() {
    StartCoroutine(RealStart_Co(), "RealStart_Co");
}

void ApplicationStart::OnDestroy() {
    ZipHandle::StopAllZip();
    if (s_instance.Get() == this || !s_instance) Unsubscribe();
}

void ApplicationStart::DoStart() {
    StartCoroutine(RealStart_Co(), "RealStart_Co");
}

void ApplicationStart::StartIOSMiniGame() {
    vessa::SceneManager::LoadScene("IOSMiniGame_Login");
}

Routine ApplicationStart::RealStart_Co() {
    if (WebSDKGameSetting::GetIsUseWebSDK()) {
        LauncherSdkHooks::DoWebSDKInit();
        co_await WaitForSeconds(0.1f);
        LauncherSdkHooks::GetWebSDKInitArgs();
        co_await WaitForSeconds(0.2f);
    }
    StartExecptionListen();
    if (vessa::PlayerPrefs::GetInt(PluginNameDefine::Debug_Fps_Keep_Show, 0) > 0) {
        if (auto* reporter = vessa::Resources::Load<vessa::GameObjectTemplate>("BaseRes/Reporter")) {
            if (vessa::GameObject* go = reporter->Instantiate()) go->set_name("Reporter");
        }
    }
    CustomLog::Loger("====Not UWA in apk====");
    LauncherSdkHooks::RecordPointEvent("Game Application Start");
    CustomLog::Init();

    vessa::RoutineHandle hash = StartCoroutine(LoadHashConfig(), "LoadHashConfig");
    co_await hash;
    if (!Succeeded(hash)) co_return;
    vessa::RoutineHandle restart = StartCoroutine(CheckRestartDeleteFiles(), "CheckRestartDeleteFiles");
    co_await restart;
    if (!Succeeded(restart)) co_return;

    vessa::Ref<ApplicationStart> self(this);
    Resource::UpdateBaseUIManager::StartLoadBaseUpdateView([self] {
        if (ApplicationStart* s = self.Get()) s->StartGameLogic();
    });
}

void ApplicationStart::StartGameLogic() {
    CustomLog::Loger("----StartGameLogic----");
    StartCoroutine(GameLogicStart(), "GameLogicStart");
}

// ---- capture ----

void ApplicationStart::Subscribe() {
    if (s_logSubscription != 0) return;
    s_logSubscription = vessa::Application::AddLogMessageReceived(
        [](const std::string& condition, const std::string& stackTrace, vessa::LogType type) {
            if (ApplicationStart* s = Instance()) s->OnHandleLog(condition, stackTrace, type);
        });
}

void ApplicationStart::Unsubscribe() {
    if (s_logSubscription == 0) return;
    vessa::Application::RemoveLogMessageReceived(s_logSubscription);
    s_logSubscription = 0;
}

void ApplicationStart::ClearCaptureState() {
    hasShowError = false;
    hasClearCore = false;
    errorCollectList_.clear();
}

void ApplicationStart::StartExecptionListen() {
    ApplicationStart* s = Instance();
    if (!s) return;
    s->ClearCaptureState();
    // Re-arming keeps the one subscription: a second one would deliver every message twice.
    Subscribe();
}

void ApplicationStart::RemoveExecptionListen() {
    ApplicationStart* s = Instance();
    if (!s) return;
    Unsubscribe();
    s->ClearCaptureState();
}

void ApplicationStart::MarkCSMainStart() {
    if (ApplicationStart* s = Instance()) s->isCSMainStart = true;
}

void ApplicationStart::OnHandleLog(const std::string& condition, const std::string& stackTrace,
                                   vessa::LogType type) {
    using vessa::LogType;
    if (type != LogType::Error && type != LogType::Log && type != LogType::Exception) return;
    std::string entry = "error:" + condition + " \nstackTrace:" + stackTrace;
    if (errorCollectList_.size() >= kMaxCollectedMessages) errorCollectList_.pop_front();
    errorCollectList_.push_back(entry);
    if (type == LogType::Log) return;
    Resource::ResourceRecord::SaveUploadMsgToDisk(entry);
    if (type != LogType::Exception) return;
    hasClearCore = true;
    Resource::PluginsErrorHandle::MarkClearCoreFiles("====Catch Script Execption:" + condition +
                                                     ", Clear Core Files====");
    ShowErrorTips();
}

void ApplicationStart::ShowErrorTips() {
    Resource::UpdateBaseErrorView* view = Resource::UpdateBaseErrorView::Instance();
    if (!view || hasShowError) return;
    hasShowError = true;
    view->onMiddleClick = [] {
        if (ApplicationStart* s = Instance()) s->OnExecptionClick();
    };
    std::string text = Resource::UpdateBaseLanguage::GetLanuageString(
        isCSMainStart ? "CSScriptCoreErrorTips" : "CSPluginsCoreErrorTips");
    view->ShowResourceBtn(false);
    view->ShowConfirmAlert(text, std::nullopt);
    view->UpdateErrorPanelContentList(
        std::vector<std::string>(errorCollectList_.rbegin(), errorCollectList_.rend()));
    view->ShowErrorPanel(true);
}

void ApplicationStart::OnExecptionClick() {
    if (bExceptionClick) return;
    bExceptionClick = true;
    if (!hasClearCore) {
        hasClearCore = true;
        Resource::PluginsErrorHandle::MarkClearCoreFiles(
            "====Script Execption And Has Not Clear Core Files, Do Clear Core Files====");
    }
    StartCoroutine(QuitAfterExceptionClick(), "OnExecptionClick");
}

Routine ApplicationStart::QuitAfterExceptionClick() {
    co_await WaitForSeconds(1.0f);
    bExceptionClick = false;
    vessa::Application::Quit();
}
