#include "launcher/update_ui/UpdateBaseUIManager.h"

#include <stdexcept>

#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "launcher/settings/PluginTools.h"
#include "launcher/update_ui/UpdateBaseErrorView.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "launcher/update_ui/UpdateSplashView.h"

namespace Resource {

using vessa::GameObject;
using vessa::Object;

void UpdateBaseUIManager::StartLoadBaseUpdateView(std::function<void()> callBack) {
    onFinishCallback = std::move(callBack);
    totalLoadCount = 2;
    curLoadCount = 0;
    CreatePreTirelRoot();
    UpdateSplashView::Create();
    UpdateBaseErrorView::Create();
}

void UpdateBaseUIManager::LoadFinishStep(int32_t step) {
    curLoadCount += step;
    if (curLoadCount < totalLoadCount || !onFinishCallback) return;
    // Cleared before the call, so a step counted by the callback itself cannot run it again.
    auto callback = std::move(onFinishCallback);
    onFinishCallback = nullptr;
    callback();
}

void UpdateBaseUIManager::CreatePreTirelRoot() {
    if (GameObject* old = GameObject::Find("PreUIRoot")) Object::Destroy(old);
    GameObject* root = GameObject::Create("PreUIRoot");
    root->set_layer(kUILayer);
    root->AddComponent<vessa::RectTransform>();
    auto* canvas = root->AddComponent<vessa::Canvas>();
    canvas->set_renderMode(vessa::RenderMode::ScreenSpaceOverlay);
    auto* scaler = root->AddComponent<vessa::CanvasScaler>();
    scaler->set_uiScaleMode(vessa::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({1334, 750});
    scaler->set_screenMatchMode(vessa::CanvasScaler::ScreenMatchMode::Expand);
    scaler->set_referencePixelsPerUnit(100);
    root->AddComponent<vessa::GraphicRaycaster>()->set_ignoreReversedGraphics(true);
    Object::DontDestroyOnLoad(root);

    if (GameObject* old = GameObject::Find("EventSystem")) Object::Destroy(old);
    GameObject* events = GameObject::Create("EventSystem");
    Object::DontDestroyOnLoad(events);
    events->AddComponent<vessa::EventSystem>();
    events->AddComponent<vessa::StandaloneInputModule>();

    updateTirelRoot = root;
}

void UpdateBaseUIManager::ParseLanguageText(const nlohmann::ordered_json& gameSettingRoot) {
    auto it =
        gameSettingRoot.is_object() ? gameSettingRoot.find("PluginLanguageString") : gameSettingRoot.end();
    if (it == gameSettingRoot.end() || !it->is_object())
        throw std::runtime_error(
            "ParseLanguageText: the game-setting file has no object PluginLanguageString");
    UpdateBaseLanguage::ClearLanuageString();
    for (auto member = it->begin(); member != it->end(); ++member)
        UpdateBaseLanguage::SetLanguageString(member.key(),
                                              Game::Plugin::PluginTools::JsonText(member.value()));
}

vessa::Behaviour* UpdateBaseUIManager::RoutineHost() {
    return routineHost_.Get();
}

bool UpdateBaseUIManager::StartOnHost(vessa::Routine routine, const char* what) {
    vessa::Behaviour* host = routineHost_.Get();
    if (!host) {
        vessa::Debug::LogError(std::string("UpdateBaseUIManager: no launcher component to run ") + what +
                               " on");
        return false;
    }
    return host->StartCoroutine(std::move(routine), what).valid();
}

void UpdateBaseUIManager::ResetForTests() {
    updateTirelRoot = nullptr;
    onFinishCallback = nullptr;
    totalLoadCount = 2;
    curLoadCount = 0;
    routineHost_ = nullptr;
}

}  // namespace Resource
