#include "bridges/PhoneTools.h"

#include <exception>
#include <mutex>

#include "bridges/AndroidBridge.h"
#include "bridges/AndroidTools.h"
#include "bridges/IOS_RBT_Component.h"
#include "bridges/WindowsTools.h"
#include "bridges/iOSTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "lua/Exception.h"
#include "script_api/files/FileTools.h"

namespace Game::Vek {

namespace {

vessa::Ref<PhoneTools>& LiveInstance() {
    static vessa::Ref<PhoneTools> instance;
    return instance;
}

}  // namespace

const std::string PhoneTools::PhoneObjName = "PhoneToolsObj";

void PhoneTools::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using vessa::TypeRegistry;
        TypeRegistry::Register<PhoneTools>();
        TypeRegistry::Register<AndroidTools>();
        TypeRegistry::Register<iOSTools>();
        TypeRegistry::Register<WindowsTools>();
        TypeRegistry::Register<IOS_RBT_Component>();
        TypeRegistry::RegisterMessage<PhoneTools>("OnInvokeMethodCallback",
                                                  &PhoneTools::OnInvokeMethodCallback);
        TypeRegistry::RegisterMessage<PhoneTools>("OnOrientationChange", &PhoneTools::OnOrientationChange);
        TypeRegistry::RegisterMessage<PhoneTools>("OnBrightnessChange", &PhoneTools::OnBrightnessChange);
        TypeRegistry::RegisterMessage<PhoneTools>("OnVolumeChange", &PhoneTools::OnVolumeChange);
        TypeRegistry::RegisterMessage<iOSTools>("_MyIOSWrap_OnCusomInvokeMethodBack",
                                                &iOSTools::_MyIOSWrap_OnCusomInvokeMethodBack);
    });
}

PhoneTools* PhoneTools::AddVariant(vessa::GameObject* host) {
    using vessa::RuntimePlatform;
    switch (vessa::Application::platform()) {
        case RuntimePlatform::Android:
            return host->AddComponent<AndroidTools>();
        case RuntimePlatform::IPhonePlayer:
            return host->AddComponent<iOSTools>();
        default:
            // Desktop players and editors.
            return host->AddComponent<WindowsTools>();
    }
}

PhoneTools* PhoneTools::Instance() {
    vessa::Ref<PhoneTools>& live = LiveInstance();
    if (PhoneTools* tools = live.Get()) return tools;
    if (!vessa::World::Current()) {
        vessa::Debug::LogError("PhoneTools.Instance: no engine world to create " + PhoneObjName + " in");
        return nullptr;
    }
    RegisterTypes();
    vessa::GameObject* host = vessa::GameObject::Find(PhoneObjName);
    if (!host) host = vessa::GameObject::Create(PhoneObjName);
    vessa::Object::DontDestroyOnLoad(host);
    // The Android variant fetches the activity while it is being made. When that fails nothing was
    // attached, and nothing is kept as the instance: no half-made facade answers later reads.
    try {
        PhoneTools* tools = AddVariant(host);
        live = tools;
        return tools;
    } catch (const std::exception& e) {
        vessa::Debug::LogError(std::string(kAndroidCallException) + e.what());
    }
    return nullptr;
}

void PhoneTools::DeliverResult(const std::string& content) {
    // A copy: the callback may replace itself or destroy this facade while it runs.
    OnMethodCallbackHandle callback = onMethodCallBack;
    if (!callback.IsAlive()) return;
    try {
        callback.Call(content);
    } catch (const lua::Exception& e) {
        vessa::Debug::LogError(e.what());  // the message, then the traceback
    } catch (const std::exception& e) {
        vessa::Debug::LogError(e.what());
    }
}

std::string PhoneTools::OwnObjectName() const {
    vessa::GameObject* go = gameObject();
    return go ? go->name() : PhoneObjName;
}

void PhoneTools::OnDestroy() {
    // Lets go of this reference only: a callback running right now keeps its own copy.
    onMethodCallBack = OnMethodCallbackHandle();
}

void PhoneTools::OnInvokeMethodCallback(const std::string& content) {
    DeliverResult(content);
}
void PhoneTools::OnOrientationChange(const std::string& content) {
    DeliverResult(content);
}
void PhoneTools::OnBrightnessChange(const std::string& content) {
    DeliverResult(content);
}
void PhoneTools::OnVolumeChange(const std::string& content) {
    DeliverResult(content);
}

// ---- defaults: nothing, false, 0, the empty text; plain file reads for the packaged files ----

bool PhoneTools::InvokeCustomExtendMethod(const Text&, const Text&, std::int32_t) {
    return false;
}
void PhoneTools::Init() {}
void PhoneTools::RequestReadWriteExternal() {}
std::int32_t PhoneTools::GetOccupyMemory() {
    return 0;
}
void PhoneTools::GetBatteryStatus() {}
void PhoneTools::GetWifiStatus() {}
void PhoneTools::TakeHeadPhoto() {}
void PhoneTools::SelectHeadPhoto() {}
void PhoneTools::TakeCustomPhoto(const Text&) {}
void PhoneTools::SelectCustomPhoto(const Text&) {}
void PhoneTools::CutSmallCustomImage(const Text&) {}
void PhoneTools::SetPhotoParams(const Text&) {}
void PhoneTools::GetPhotoParams() {}
void PhoneTools::SetPhotoCropParams(const Text&) {}
void PhoneTools::GetPhotoCropParams() {}
void PhoneTools::StartRecordVoiceAMR(const Text&) {}
void PhoneTools::StopRecordVoiceAMR() {}
void PhoneTools::CancelRecordVoiceAMR() {}
void PhoneTools::PlayVoiceAMR(const Text&) {}
void PhoneTools::StopVoiceAMR() {}
void PhoneTools::SetRecordParamsAMR(const Text&) {}
PhoneTools::Text PhoneTools::GetRecordParamsAMR() {
    return std::string();
}
PhoneTools::Text PhoneTools::GetPackageInfo() {
    return std::string();
}
PhoneTools::Text PhoneTools::GetPackageInfo(const Text&) {
    return std::string();
}
PhoneTools::Text PhoneTools::GetPackageName() {
    return std::string();
}
void PhoneTools::SetMediaVolume(double) {}
double PhoneTools::GetMediaVolume() {
    return 0;
}
double PhoneTools::GetMaxMediaVolume() {
    return 0;
}
void PhoneTools::SetScreenBrightness(double) {}
double PhoneTools::GetScreenBrightness() {
    return 0;
}
double PhoneTools::GetMaxScreenBrightness() {
    return 0;
}
void PhoneTools::CopyTextToClipboard(const Text&) {}
void PhoneTools::MakeToast(const Text&) {}
void PhoneTools::ReStartApplication(std::int32_t) {}
void PhoneTools::ReinstallApplication(const Text&) {}
std::int32_t PhoneTools::GetNotchSize() {
    return 0;
}
std::int32_t PhoneTools::GetSideSize(vessa::RectTransform*) {
    return 0;
}
PhoneTools::Text PhoneTools::GetDeviceModel() {
    return std::string();
}
void PhoneTools::SetOrientationListener() {}
void PhoneTools::RemoveOrientationListener() {}
std::int32_t PhoneTools::GetScreenOrientation() {
    return 0;
}
std::int32_t PhoneTools::GetSdkVersion() {
    return 0;
}
PhoneTools::Text PhoneTools::GetCpuInfo() {
    return std::string();
}
void PhoneTools::ShakePhone(const Text&) {}
void PhoneTools::ListenShake(bool) {}
void PhoneTools::SetListenShakeParams(const Text&) {}
void PhoneTools::StartRecordMp3(const Text&) {}
void PhoneTools::StopRecordMp3() {}
void PhoneTools::CancelRecordMp3() {}
void PhoneTools::StartPlayMp3(const Text&) {}
void PhoneTools::StopPlayMp3() {}
void PhoneTools::SetRecordParamsMp3(const Text&) {}
PhoneTools::Text PhoneTools::GetRecordParamsMp3() {
    return std::string();
}
void PhoneTools::SetBrightnessListener() {}
void PhoneTools::RemoveBrightnessListener() {}
void PhoneTools::SetVolumeListener() {}
void PhoneTools::RemoveVolumeListener() {}
void PhoneTools::RefreshGallery(const Text&) {}
void PhoneTools::AddImageGallery(const Text&) {}
bool PhoneTools::IsRoot() {
    return false;
}

std::optional<PhoneTools::Bytes> PhoneTools::ReadApkFileBytes(const std::string& filePath) {
    return FileTools::ReadAllFileBytes(filePath);
}
PhoneTools::Text PhoneTools::ReadApkFileText(const std::string& filePath, const Text&) {
    return FileTools::ReadAllFileTexts(filePath);
}
bool PhoneTools::IsApkFileExist(const std::string& filePath) {
    return FileTools::isFileExists(filePath);
}
PhoneTools::Names PhoneTools::ListApkDirFiles(const std::string& dirPath) {
    return FileTools::getDirectorieFiles(dirPath, std::nullopt);
}

}  // namespace Game::Vek
