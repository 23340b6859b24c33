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
#include "effects/EffectsRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/log/Debug.h"
#include "engine/log/Logger.h"
#include "engine/modules/GameCodeModules.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/player/Player.h"
#include "engine/render/DrawLog.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "engine/video/FullScreenMovie.h"
#include "launcher/scene/GameObjectExtend.h"
#include "launcher/startup/ApplicationStart.h"
#include "launcher/startup/StartupRegistration.h"
#include "launcher/update_ui/BaseResTemplates.h"
#include "launcher/update_ui/UpdateBaseErrorView.h"
#include "lua/engine/EngineRegistration.h"
#include "net/downloads/DownloadsRegistration.h"
#include "net/gamenet/GameNetWork.h"
#include "net/gamenet/NetHostHooks.h"
#include "render/postfx/PostFxRegistration.h"
#include "render/scene/SceneRenderRegistration.h"
#include "script_api/base/FacadeHooks.h"
#include "script_api/base/RendererSorting.h"
#include "script_api/components/SmallComponentsRegistration.h"
#include "script_api/events/AppStateHelper.h"
#include "script_api/events/ScriptApiEventsRegistration.h"
#include "script_api/follow/FollowRegistration.h"
#include "script_api/idpool/IdPoolRegistration.h"
#include "script_runtime/LuaManager.h"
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
    RegisterSceneRenderTypes();
    RegisterUiComponentTypes();
    RegisterEffectTypes();
}

// The "render" slot: the screen effects first, then the scene rendering components.
void RegisterRender(lua::Registry& reg) {
    RegisterPostFx(reg);
    RegisterSceneRender(reg);
}

// The "ui" slot: the UI components, then the effect components.
void RegisterUiSlot(lua::Registry& reg) {
    RegisterUi(reg);
    RegisterEffects(reg);
}

void FillRegistrationSlots() {
    LuaRegistrationList::SetSlot("engine", &lua::RegisterEngine);
    LuaRegistrationList::SetSlot("net.downloads", &RegisterDownloads);
    LuaRegistrationList::SetSlot("render", &RegisterRender);
    LuaRegistrationList::SetSlot("ui", &RegisterUiSlot);
    LuaRegistrationList::SetSlot("bridges", &Game::Vek::RegisterBridges);
}

// The object-id API's sorting calls (SetUIEffectOrder) reach the engine's renderers.
void InstallRendererSorting() {
    using Game::Vek::RendererSorting;
    RendererSorting::rendererType = &vessa::Renderer::StaticType();
    RendererSorting::sortingLayerID = [](const vessa::Component& c) {
        return static_cast<const vessa::Renderer&>(c).sortingLayerID();
    };
    RendererSorting::sortingOrder = [](const vessa::Component& c) {
        return static_cast<const vessa::Renderer&>(c).sortingOrder();
    };
    RendererSorting::setSortingLayerID = [](vessa::Component& c, int id) {
        static_cast<vessa::Renderer&>(c).set_sortingLayerID(id);
    };
    RendererSorting::setSortingOrder = [](vessa::Component& c, int order) {
        static_cast<vessa::Renderer&>(c).set_sortingOrder(order);
    };
}

void InstallHooks() {
    Game::Vek::DeviceStandIns::Instance().Install();
    Game::SDK::ZtSDKInterface::InstallLauncherHooks();
    Game::Vek::NetHostHooks::Install();
    DevTools::Install();
    InstallRendererSorting();
    MainAppHooks::addAppStateHelper = [](GameObject* mainObject) {
        GameObjectExtend::TryGetComponent<Game::Vek::AppStateHelper>(mainObject);
    };
    // Whether the game code came from the code bundle, as the launcher instance decided it.
    Game::Vek::FacadeHooks::launcherIsKelp = [] {
        ApplicationStart* launcher = ApplicationStart::Instance();
        return launcher && launcher->isKelp();
    };
    Game::Vek::FacadeHooks::playFullScreenMovie = [](const std::string& path, const Color& background,
                                                     int controlMode, int scalingMode) {
        FullScreenMovie::Play(path, background, static_cast<FullScreenMovieControlMode>(controlMode),
                              static_cast<FullScreenMovieScalingMode>(scalingMode));
    };
}

// A device folder holds its settings or its package; anything else is refused before mounting,
// which would fill it with the data, cache and preference files.
bool LooksLikeDevice(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / Device::kSettingsFile, ec) ||
           std::filesystem::is_regular_file(folder / DeviceSettings().apk, ec);
}

// Why the run cannot go on without a user, or empty. The framework itself keeps running in both
// cases (a player would read the error view, or restart); the program has nobody to do either.
struct Breakdown {
    std::string coreLoadError;  // set by the main component's hook
    bool coreLoadFailed = false;
    // The two latest errors logged on the main thread: the loader's own line names only the
    // bundle, the one before it (the bundle reader's) says what is wrong with it.
    std::string lastError, errorBefore;
    std::string coreLoadCause;

    // Status and reason once the run is stuck; 0 while it is not.
    int Check(std::string* reason) const {
        if (coreLoadFailed && !Game::Vek::LuaManager::Instance()) {
            *reason = "the core scripts could not be loaded (" + coreLoadError + "), so no script VM runs" +
                      (coreLoadCause.empty() ? std::string() : "; the error before: " + coreLoadCause);
            return ClientApp::kStatusCoreLoadFailed;
        }
        Resource::UpdateBaseErrorView* view = Resource::UpdateBaseErrorView::Instance();
        GameObject* panel = view ? view->errorPanelObj.Get() : nullptr;
        if (panel && panel->activeInHierarchy() && InputInjector::pendingCount() == 0) {
            std::string last;
            if (ApplicationStart* start = ApplicationStart::Instance(); start && !start->errorCollectList().empty())
                last = start->errorCollectList().back();
            std::string line = last.substr(0, last.find('\n'));
            *reason = "the start-up shows its error view and no input can answer it" +
                      (line.empty() ? std::string() : " (last error: " + line + ")");
            return ClientApp::kStatusErrorView;
        }
        return 0;
    }
};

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
        return kStatusNoDevice;
    }
    if (!LooksLikeDevice(options.device)) {
        std::cerr << "vessa-client: '" << options.device << "' is not a device folder (it has neither "
                  << Device::kSettingsFile << " nor " << DeviceSettings().apk
                  << "; make one with 'vessa-pack device')\n";
        return kStatusNoDevice;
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
            return kStatusNoDevice;
        }
        InstallFramework();
        // The connection goes with the application: no events, every packet and held send released.
        Application::AddQuitting([] { Game::Vek::GameNetWork::Instance().Reset(); });
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        Breakdown breakdown;
        int errorWatch = Logger::AddMainThreadCallback(
            [&breakdown](const std::string& condition, const std::string&, LogType type) {
                if (type != LogType::Error && type != LogType::Exception) return;
                breakdown.errorBefore = std::move(breakdown.lastError);
                breakdown.lastError = condition.substr(0, condition.find('\n'));
            });
        MainAppHooks::coreLoadFailed = [&breakdown](const std::string& reason) {
            breakdown.coreLoadFailed = true;
            breakdown.coreLoadError = reason;
            // The loader's own error line was the latest; the one before names the cause.
            breakdown.coreLoadCause = breakdown.errorBefore;
        };
        player.AddHook(PlayerPhase::FrameEnd, [&player, &breakdown] {
            if (player.quitRequested()) return;
            if (gSignal) {
                Debug::Log("client: signal " + std::to_string(gSignal) + ", quitting");
                player.RequestQuit(128 + gSignal);
                return;
            }
            std::string reason;
            if (int stuck = breakdown.Check(&reason)) {
                Debug::LogError("client: " + reason + "; quitting with status " + std::to_string(stuck));
                std::cerr << "vessa-client: " << reason << "\n";
                player.RequestQuit(stuck);
            }
        });
        Debug::Log("client: device " + options.device + (options.manualClock ? ", manual clock" : ""));
        SceneManager::LoadScene("Start");
        status = player.Run(options.frames);
        Logger::RemoveCallback(errorWatch);
        Debug::Log("client: quit with status " + std::to_string(status));
    }
    MainAppHooks::coreLoadFailed = nullptr;
    Game::Vek::DeviceStandIns::Instance().Uninstall();
    Device::Unmount();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    Logger::SetLogFile("");
    return status;
}

}  // namespace vessa::client
