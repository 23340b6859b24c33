#include "devtools/DevTools.h"

#include "devtools/CustomAssetbundleLooker.h"
#include "devtools/DevToolsRegistration.h"
#include "devtools/KelpFPSLooker.h"
#include "devtools/LogViewer.h"
#include "devtools/LuaTableView.h"
#include "devtools/RemoteDebugServerFactory.h"
#include "devtools/ReporterGUI.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/TypeRegistry.h"
#include "launcher/scene/GameObjectExtend.h"
#include "script_api/base/FacadeHooks.h"
#include "script_api/base/ScriptError.h"
#include "script_runtime/LuaRegistrationList.h"
#include "script_runtime/MainApp.h"
#include "script_runtime/MainAppHooks.h"

namespace {

using Game::Vek::FacadeHooks;

vessa::GameObject* MainObject() {
    MainApp* app = MainApp::Instance();
    return app ? app->gameObject() : nullptr;
}

}  // namespace

vessa::TemplateNode DevTools::ReporterTemplate() {
    vessa::TemplateNode root;
    root.name = "Reporter";
    root.AddComponent("LogViewer");
    root.AddComponent("ReporterGUI");
    return root;
}

void DevTools::Install() {
    vessa::TypeRegistry::Register<KelpFPSLooker>();
    vessa::TypeRegistry::Register<LogViewer>();
    vessa::TypeRegistry::Register<ReporterGUI>();
    vessa::TypeRegistry::Register<Game::Vek::CustomAssetbundleLooker>();
    vessa::TypeRegistry::Register<LuaTableView>();
    vessa::TypeRegistry::Register<RemoteDebugServerFactory>();
    vessa::BuiltinResources::Register(kReporterPath,
                                      [] { return vessa::GameObjectTemplate::Create(ReporterTemplate()); });

    MainAppHooks::addFrameFpsLooker = [](vessa::GameObject* mainObject) {
        GameObjectExtend::TryGetComponent<KelpFPSLooker>(mainObject);
    };
    FacadeHooks::addFrameFPS = [](bool showReporter) {
        KelpFPSLooker* looker = GameObjectExtend::TryGetComponent<KelpFPSLooker>(MainObject());
        if (!looker) throw Game::Vek::ScriptError("AddFrameFPS: there is no main component");
        if (showReporter) looker->LoadReporter();
        looker->Show(true);
    };
    FacadeHooks::hideFrameFPS = [] {
        vessa::GameObject* go = MainObject();
        if (KelpFPSLooker* looker = go ? go->GetComponent<KelpFPSLooker>() : nullptr) looker->Show(false);
    };
    FacadeHooks::showDebugNetDelay = [](float value) {
        if (KelpFPSLooker* looker = KelpFPSLooker::Instance()) looker->SetNetDelay(value);
    };
    FacadeHooks::adjustFrameFPSRect = [](int width, int height) { KelpFPSLooker::SetAdjustRect(width, height); };
    FacadeHooks::setKelpFPSShadow = [](bool bUse, const vessa::Vector2& x, const vessa::Vector2& y) {
        KelpFPSLooker::SetShadow(bUse, x, y);
    };
    LuaRegistrationList::SetSlot("devtools", &RegisterDevTools);
}

void DevTools::Uninstall() {
    MainAppHooks::addFrameFpsLooker = nullptr;
    FacadeHooks::addFrameFPS = nullptr;
    FacadeHooks::hideFrameFPS = nullptr;
    FacadeHooks::showDebugNetDelay = nullptr;
    FacadeHooks::adjustFrameFPSRect = nullptr;
    FacadeHooks::setKelpFPSShadow = nullptr;
    LuaRegistrationList::SetSlot("devtools", {});
    KelpFPSLooker::ResetStatics();
}
