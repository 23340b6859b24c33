#include "launcher/update_ui/UpdateBaseErrorView.h"

#include <exception>
#include <filesystem>

#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "launcher/records/Bootstrap.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/update_ui/BaseResTemplates.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"

namespace Resource {

using vessa::GameObject;
using vessa::Object;

namespace {

namespace fs = std::filesystem;

std::string Lang(const char* key) {
    return UpdateBaseLanguage::GetLanuageString(std::string(key));
}

// The argument, or the language text when it is none or empty.
std::string OrLang(const std::optional<std::string>& text, const char* key) {
    return text && !text->empty() ? *text : Lang(key);
}

void Stretch(vessa::RectTransform* rt) {
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    rt->set_offsetMin({0, 0});
    rt->set_offsetMax({0, 0});
}

void Show(const vessa::Ref<GameObject>& obj, bool show) {
    if (GameObject* go = obj.Get()) go->SetActive(show);
}

bool IsAndroid() {
    return vessa::Application::platform() == vessa::RuntimePlatform::Android;
}

}  // namespace

// ---- ErrorItem ----------------------------------------------------------------------------------

void UpdateBaseErrorView::ErrorItem::Load(GameObject* obj) {
    if (!obj) return;
    itemObj = obj;
    errorText = obj->GetComponent<vessa::Text>();
    obj->SetActive(true);
}

void UpdateBaseErrorView::ErrorItem::SetTextContent(const std::string& text) {
    if (vessa::Text* t = errorText.Get()) t->set_text(text);
}

void UpdateBaseErrorView::ErrorItem::Destroy() {
    if (GameObject* go = itemObj.Get(); go && !go->IsDestroyed()) Object::Destroy(go);
}

// ---- creation -----------------------------------------------------------------------------------

void UpdateBaseErrorView::Create() {
    GameObject* root = UpdateBaseUIManager::updateTirelRoot.Get();
    GameObject* holder = GameObject::Create("UpdateBaseErrorView");
    holder->set_layer(UpdateBaseUIManager::kUILayer);
    auto* rt = holder->AddComponent<vessa::RectTransform>();
    if (root) rt->SetParent(root->transform(), false);
    Stretch(rt);
    holder->AddComponent<vessa::CanvasRenderer>();
    auto* canvas = holder->AddComponent<vessa::Canvas>();
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(1000);  // in front of everything
    holder->AddComponent<vessa::GraphicRaycaster>();
    UpdateBaseUIManager::StartOnHost(LoadErrorPanel(holder), "LoadErrorPanel");
}

vessa::Routine UpdateBaseErrorView::LoadErrorPanel(vessa::Ref<GameObject> holder) {
    BaseResTemplates::EnsureRegistered();
    auto request =
        vessa::Resources::LoadAsync("BaseRes/UIBaseErrorPanel", vessa::GameObjectTemplate::StaticType());
    co_await request;
    auto* tmpl = static_cast<vessa::GameObjectTemplate*>(request->asset());
    if (!tmpl) {
        vessa::Debug::LogError("UpdateBaseErrorView: the built-in BaseRes/UIBaseErrorPanel is missing");
        co_return;
    }
    GameObject* parent = holder.Get();
    GameObject* panel = tmpl->Instantiate(parent ? parent->transform() : nullptr, false);
    if (!panel) co_return;
    vessa::Transform* t = panel->transform();
    t->set_localPosition(vessa::Vector3::zero());
    t->set_localRotation(vessa::Quaternion::identity());
    t->set_localScale(vessa::Vector3::one());
    if (auto* rt = panel->GetComponent<vessa::RectTransform>()) Stretch(rt);
    panel->AddComponent<UpdateBaseErrorView>();  // its set-up runs at once
    co_await vessa::WaitForNextFrame();
}

GameObject* UpdateBaseErrorView::Child(const char* path) const {
    vessa::Transform* t = transform() ? transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void UpdateBaseErrorView::SetText(vessa::Text* text, const std::string& value) {
    if (text) text->set_text(value);
}

void UpdateBaseErrorView::Awake() {
    m_instance = this;
    panelObject = gameObject();
    gameObject()->SetActive(true);

    auto buttonOf = [](GameObject* go) { return go ? go->GetComponent<vessa::Button>() : nullptr; };
    auto textAt = [this](const char* path) {
        GameObject* go = Child(path);
        return go ? go->GetComponent<vessa::Text>() : nullptr;
    };

    btnResetObj = Child("btnReset");
    btnReset = buttonOf(btnResetObj.Get());
    btnResetText = textAt("btnReset/BtnText");
    btnResetUnderLineText = textAt("btnReset/BtnText_Under");
    SetText(btnResetText.Get(), Lang("ResetAssetBtnText"));
    SetText(btnResetUnderLineText.Get(), Lang("ResetAssetBtnText_Under"));

    alertPanelObj = Child("AlertPanel");
    if (GameObject* alert = alertPanelObj.Get()) {
        alert->SetActive(false);
        alert->transform()->set_localPosition(hideErrorPanelAlertPos);
    }
    btnLeftObj = Child("AlertPanel/btnCancel");
    btnRightObj = Child("AlertPanel/btnOk");
    btnMiddleObj = Child("AlertPanel/btnMiddle");
    btnLeft = buttonOf(btnLeftObj.Get());
    btnRight = buttonOf(btnRightObj.Get());
    btnMiddle = buttonOf(btnMiddleObj.Get());
    alertText = textAt("AlertPanel/Msg");
    btnLeftText = textAt("AlertPanel/btnCancel/Label");
    btnRightText = textAt("AlertPanel/btnOk/Label");
    btnMiddleText = textAt("AlertPanel/btnMiddle/Label");
    SetText(btnLeftText.Get(), Lang("CancalBtnText"));
    SetText(btnRightText.Get(), Lang("ConfirmBtnText"));
    SetText(btnMiddleText.Get(), Lang("ConfirmBtnText"));

    auto wire = [this](vessa::Button* button, void (UpdateBaseErrorView::*handler)()) {
        if (!button) return;
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, handler);
    };
    wire(btnLeft.Get(), &UpdateBaseErrorView::OnLeftBtnClick);
    wire(btnRight.Get(), &UpdateBaseErrorView::OnRightBtnClick);
    wire(btnMiddle.Get(), &UpdateBaseErrorView::OnMiddleBtnClick);
    wire(btnReset.Get(), &UpdateBaseErrorView::OnResetResourceClick);

    errorPanelObj = Child("ErrorPanel");
    Show(errorPanelObj, false);
    errorContentRoot = Child("ErrorPanel/ScrollView/Viewport/Content");
    errorItemPrefab = Child("ErrorPanel/ScrollView/Viewport/Text");
    Show(errorItemPrefab, false);

    bShowingAlert = false;
    UpdateBaseUIManager::LoadFinishStep(1);
}

void UpdateBaseErrorView::OnDisable() {
    bShowingAlert = false;
    ClearAlertClickFunctions();
    GameObject* self = gameObject();
    if (!self || self->IsDestroyed()) {
        // The whole view is being torn down: its objects go with it.
        errorItemList.clear();
        return;
    }
    Show(alertPanelObj, false);
    Show(errorPanelObj, false);
    ShowResourceBtn(true);
    ClearErrorPanelContents();
}

void UpdateBaseErrorView::OnDestroy() {
    ClearAlertClickFunctions();
    if (vessa::Button* button = btnReset.Get()) button->onClick().RemoveAllListeners();
    // An older view going away must not take the newer one's place away.
    if (m_instance.Get() == this) m_instance = nullptr;
}

// ---- alerts -------------------------------------------------------------------------------------

void UpdateBaseErrorView::ShowResourceBtn(bool bShow) {
    Show(btnResetObj, bShow);
}

void UpdateBaseErrorView::ShowConfirmAlert(const std::optional<std::string>& msg,
                                           const std::optional<std::string>& btnText) {
    SetText(alertText.Get(), msg.value_or(""));
    SetText(btnMiddleText.Get(), OrLang(btnText, "ConfirmBtnText"));
    bShowingAlert = true;
    Show(btnLeftObj, false);
    Show(btnRightObj, false);
    Show(btnMiddleObj, true);
    ShowAlertPanel(true);
    Show(panelObject, true);
}

void UpdateBaseErrorView::ShowSelectAlert(const std::optional<std::string>& msg,
                                          const std::optional<std::string>& leftBtnText,
                                          const std::optional<std::string>& rightBtnText) {
    SetText(alertText.Get(), msg.value_or(""));
    SetText(btnLeftText.Get(), OrLang(leftBtnText, "CancalBtnText"));
    SetText(btnRightText.Get(), OrLang(rightBtnText, "ConfirmBtnText"));
    bShowingAlert = true;
    Show(btnLeftObj, true);
    Show(btnRightObj, true);
    Show(btnMiddleObj, false);
    ShowAlertPanel(true);
    Show(panelObject, true);
}

void UpdateBaseErrorView::ShowAlertPanel(bool bShow) {
    GameObject* alert = alertPanelObj.Get();
    if (!alert) return;
    GameObject* list = errorPanelObj.Get();
    alert->transform()->set_localPosition(list && list->activeSelf() ? showErrorPanelAlertPos
                                                                     : hideErrorPanelAlertPos);
    alert->SetActive(bShow);
}

void UpdateBaseErrorView::CloseAlertPanel() {
    ShowAlertPanel(false);
    ClearAlertClickFunctions();
    bShowingAlert = false;
}

void UpdateBaseErrorView::ClearAlertClickFunctions() {
    onLeftClick = nullptr;
    onRightClick = nullptr;
    onMiddleClick = nullptr;
}

void UpdateBaseErrorView::ShowErrorPanel(bool bShow) {
    if (GameObject* alert = alertPanelObj.Get())
        alert->transform()->set_localPosition(bShow ? showErrorPanelAlertPos : hideErrorPanelAlertPos);
    Show(errorPanelObj, bShow);
}

// Copies of the callbacks run, so one may replace or clear itself while it runs.
void UpdateBaseErrorView::OnLeftBtnClick() {
    if (auto cb = onLeftClick) cb();
}
void UpdateBaseErrorView::OnRightBtnClick() {
    if (auto cb = onRightClick) cb();
}
void UpdateBaseErrorView::OnMiddleBtnClick() {
    if (auto cb = onMiddleClick) cb();
}

// ---- the error list -----------------------------------------------------------------------------

void UpdateBaseErrorView::UpdateErrorPanelContentList(const std::vector<std::string>& errorlists) {
    ClearErrorPanelContents();
    GameObject* prefab = errorItemPrefab.Get();
    GameObject* content = errorContentRoot.Get();
    for (const std::string& text : errorlists) {
        GameObject* copy =
            prefab && content ? GameObject::Instantiate(prefab, content->transform(), false) : nullptr;
        if (copy) {
            copy->transform()->set_localEulerAngles(vessa::Vector3::zero());
            copy->transform()->set_localScale(vessa::Vector3::one());
        }
        ErrorItem item;
        item.Load(copy);
        item.SetTextContent(text);
        errorItemList.push_back(std::move(item));
    }
}

void UpdateBaseErrorView::ClearErrorPanelContents() {
    for (ErrorItem& item : errorItemList) item.Destroy();
    errorItemList.clear();
}

// ---- the reset ----------------------------------------------------------------------------------

void UpdateBaseErrorView::OnResetResourceClick() {
    ClearAlertClickFunctions();
    SetText(alertText.Get(), Lang("ResetAssetsTips"));
    vessa::Ref<UpdateBaseErrorView> self(this);
    onLeftClick = [self] {
        if (UpdateBaseErrorView* view = self.Get()) view->CloseAlertPanel();
    };
    onRightClick = [self] {
        if (UpdateBaseErrorView* view = self.Get()) view->ClearClientAssets();
    };
    bShowingAlert = true;
    Show(btnLeftObj, true);
    Show(btnRightObj, true);
    Show(btnMiddleObj, false);
    ShowAlertPanel(true);
}

void UpdateBaseErrorView::ClearClientAssets() {
    ClearAlertClickFunctions();
    ResourceRecord::SaveUploadMsgToDisk("===Client Click ClearClientAssets===");
    ResourceRecord::EnableDownloadFileRecord(false);
    ResourceRecord::RemoveAllRecord();
    ResourceRecord::SaveRecordToDisk();
    ResourceRecord::DeleteRecordFile();
    vessa::PlayerPrefs::DeleteAll();
    vessa::PlayerPrefs::Save();
    vessa::PlayerPrefs::SetInt(PluginNameDefine::CheckDownloadResValid, 1);
    vessa::PlayerPrefs::Save();
    if (IsAndroid()) Bootstrap::use_data_dir("", "");

    // Without a known data directory nothing is deleted (a relative path would hit the working
    // folder), nor when the directory, which scripts can set, is not inside the device's data folder.
    std::string dataDir =
        ResourcePath::localPath.empty() ? ResourceRecord::DataDirectory() : ResourcePath::localPath;
    if (dataDir.empty()) {
        vessa::Debug::LogError("Delete Directory Exception: the data directory is unknown");
    } else if (!PluginsErrorHandle::IsInsideDataFolder(dataDir)) {
        vessa::Debug::LogError("Delete Directory Exception: the data directory " + dataDir +
                               " is not inside the device's data folder, nothing is deleted");
    } else {
        std::error_code ec;
        if (fs::exists(dataDir, ec)) {
            fs::remove_all(dataDir, ec);
            if (ec) vessa::Debug::LogError("Delete Directory Exception:" + dataDir + " " + ec.message());
        }
    }
    StartCoroutine(FinishClearClientAssets(), "FinishClearClientAssets");
}

vessa::Routine UpdateBaseErrorView::FinishClearClientAssets() {
    co_await vessa::WaitForSeconds(1);
    Show(alertPanelObj, false);
    vessa::PlayerPrefs::DeleteAll();
    vessa::PlayerPrefs::Save();
    PluginsErrorHandle::DoClearCoreFiles("");
    vessa::PlayerPrefs::SetInt(PluginNameDefine::CheckDownloadResValid, 1);
    vessa::PlayerPrefs::Save();
    if (IsAndroid()) {
        try {
            Game::Plugin::PlatformTools::Instance().RestartApp(0);
        } catch (const std::exception& e) {
            vessa::Debug::LogError(std::string("ClearClientAssets restart failed: ") + e.what());
        }
    } else {
        vessa::Application::Quit();
    }
    bShowingAlert = false;
    co_await vessa::WaitForNextFrame();
}

}  // namespace Resource
