#include "app/client/ClientApp.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "bridges/BridgesRegistration.h"
#include "bridges/DeviceStandIns.h"
#include "bridges/ZtSDKInterface.h"
#include "devtools/DevTools.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/log/Logger.h"
#include "engine/modules/GameCodeModules.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/player/Player.h"
#include "engine/render/DrawLog.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "engine/video/FullScreenMovie.h"
#include "launcher/scene/GameObjectExtend.h"
#include "launcher/startup/ApplicationStart.h"
#include "launcher/startup/StartupRegistration.h"
#include "launcher/update_ui/BaseResTemplates.h"
#include "lua/engine/EngineRegistration.h"
#include "net/downloads/DownloadsRegistration.h"
#include "net/gamenet/GameNetWork.h"
#include "net/gamenet/NetHostHooks.h"
#include "render/postfx/PostFxRegistration.h"
#include "script_api/base/FacadeHooks.h"
#include "script_api/components/SmallComponentsRegistration.h"
#include "script_api/events/AppStateHelper.h"
#include "script_api/events/ScriptApiEventsRegistration.h"
#include "script_api/follow/FollowRegistration.h"
#include "script_api/idpool/IdPoolRegistration.h"
#include "script_runtime/LuaRegistrationList.h"
#include "script_runtime/MainApp.h"
#include "script_runtime/MainAppHooks.h"
#include "ui/UiRegistration.h"

namespace vessa::client {

namespace {

volatile std::sig_atomic_t gSignal = 0;
void OnSignal(int sig) { gSignal = sig; }

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterUITypes();
    RegisterRenderTypes();
    // The client records the render model at summary (tests run at full).
    DrawLog::set_level(RecordLevel::Summary);
    RegisterStartupTypes();
    Game::Vek::RegisterScriptApiEventsTypes();
    Game::Vek::RegisterScriptApiComponentsTypes();
    Game::Vek::RegisterScriptApiIdPoolTypes();
    Game::Vek::RegisterScriptApiFollowTypes();
    RegisterPostFxTypes();
    RegisterUiComponentTypes();
}

void FillRegistrationSlots() {
    LuaRegistrationList::SetSlot("engine", &lua::RegisterEngine);
    LuaRegistrationList::SetSlot("net.downloads", &RegisterDownloads);
    LuaRegistrationList::SetSlot("render", &RegisterPostFx);
    LuaRegistrationList::SetSlot("ui", &RegisterUi);
    LuaRegistrationList::SetSlot("bridges", &Game::Vek::RegisterBridges);
}

void InstallHooks() {
    Game::Vek::DeviceStandIns::Instance().Install();
    Game::SDK::ZtSDKInterface::InstallLauncherHooks();
    Game::Vek::NetHostHooks::Install();
    DevTools::Install();
    MainAppHooks::addAppStateHelper = [](GameObject* mainObject) {
        GameObjectExtend::TryGetComponent<Game::Vek::AppStateHelper>(mainObject);
    };
    Game::Vek::FacadeHooks::playFullScreenMovie = [](const std::string& path, const Color& background,
                                                     int controlMode, int scalingMode) {
        FullScreenMovie::Play(path, background, static_cast<FullScreenMovieControlMode>(controlMode),
                              static_cast<FullScreenMovieScalingMode>(scalingMode));
    };
}

void RegisterFirstScene() {
    SceneManager::RegisterScene("Start", [] {
        GameObject::Create("ApplicationStart")->AddComponent<ApplicationStart>();
    });
}

}  // namespace

void ClientApp::InstallFramework() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Resource::BaseResTemplates::Register();
    RegisterEngineTypes();
    GameCodeModules::RegisterBuiltin<MainApp>(std::string(GameCodeModules::kGameCodeModule));
    FillRegistrationSlots();
    InstallHooks();
    RegisterFirstScene();
}

int ClientApp::Run(const ClientOptions& options) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.device, ec)) {
        std::cerr << "vessa-client: the device folder '" << options.device << "' does not exist\n";
        return 1;
    }
    if (!options.logFile.empty()) Logger::SetLogFile(options.logFile);
    Logger::SetMinimumType(options.lowestShown);

    std::unique_ptr<IClock> clock;
    if (options.manualClock) clock = std::make_unique<ManualClock>();
    int status = 0;
    {
        Player player(std::move(clock));
        if (!Device::Mount(options.device)) {
            std::cerr << "vessa-client: cannot mount the device folder '" << options.device << "'\n";
            return 1;
        }
        InstallFramework();
        // The connection goes with the application: no events, every packet and held send released.
        Application::AddQuitting([] { Game::Vek::GameNetWork::Instance().Reset(); });
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        player.AddHook(PlayerPhase::FrameEnd, [&player] {
            if (gSignal && !player.quitRequested()) {
                Debug::Log("client: signal " + std::to_string(gSignal) + ", quitting");
                player.RequestQuit(128 + gSignal);
            }
        });
        Debug::Log("client: device " + options.device + (options.manualClock ? ", manual clock" : ""));
        SceneManager::LoadScene("Start");
        status = player.Run(options.frames);
        Debug::Log("client: quit with status " + std::to_string(status));
    }
    Game::Vek::DeviceStandIns::Instance().Uninstall();
    Device::Unmount();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    Logger::SetLogFile("");
    return status;
}

}  // namespace vessa::client
