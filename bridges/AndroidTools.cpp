#include "bridges/AndroidTools.h"

#include <algorithm>

#include "bridges/AndroidBridge.h"
#include "bridges/GenericUtil.h"
#include "bridges/NumericCast.h"
#include "bridges/RecordUtil.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/Application.h"
#include "launcher/resources/PlatformToolsAndroid.h"

namespace Game::Vek {

namespace {

vessa::AndroidJavaObject FetchActivity() {
    // The class handle goes when this returns, whether or not the read succeeded.
    vessa::AndroidJavaClass player(vessa::AndroidInterop::kPlayerClass);
    return player.GetStatic<vessa::AndroidJavaObject>(vessa::AndroidInterop::kCurrentActivityField);
}

std::string Slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

}  // namespace

AndroidTools::AndroidTools() : m_jo(FetchActivity()) {}

template <class R, class... A>
R AndroidTools::AndroidCall(const char* method, A&&... args) {
    return GuardedCall<R>(m_jo, method, std::forward<A>(args)...);
}

const std::string& AndroidTools::getStreamPath() {
    // Without a packaged-files path there is no prefix: a lone "/" would cut every separator. Not
    // cached then, so a device mounted later is still seen.
    if (m_streamPath.empty()) {
        std::string root = Slashes(vessa::Application::streamingAssetsPath());
        if (!root.empty()) m_streamPath = root + "/";
    }
    return m_streamPath;
}

std::string AndroidTools::PackagedPath(const std::string& filePath) {
    return Game::Plugin::PlatformToolsAndroid::CutRoot(filePath, getStreamPath());
}

bool AndroidTools::InvokeCustomExtendMethod(const Text& method, const Text& param, std::int32_t requestCode) {
    return AndroidCall<bool>("InvokeCustomExtendMethod", JavaText(method), JavaText(param), requestCode);
}
void AndroidTools::Init() {
    AndroidCall("SetPersistentDataPath", vessa::Application::persistentDataPath());
}
void AndroidTools::RequestReadWriteExternal() {
    AndroidCall("RequestReadWriteExternal");
}
std::int32_t AndroidTools::GetOccupyMemory() {
    return AndroidCall<std::int32_t>("GetOccupyMemory");
}
void AndroidTools::GetBatteryStatus() {
    AndroidCall("getBatteryStatus");
}
void AndroidTools::GetWifiStatus() {
    AndroidCall("getWifiStatus");
}
void AndroidTools::TakeHeadPhoto() {
    AndroidCall("TakeHeadPhoto");
}
void AndroidTools::SelectHeadPhoto() {
    AndroidCall("SelecHeadPhoto");
}
void AndroidTools::TakeCustomPhoto(const Text& jsonParams) {
    AndroidCall("TakeCustomPhoto", JavaText(jsonParams));
}
void AndroidTools::SelectCustomPhoto(const Text& jsonParams) {
    AndroidCall("SelectCustomPhoto", JavaText(jsonParams));
}
void AndroidTools::CutSmallCustomImage(const Text& jsonData) {
    AndroidCall("CutSmallImage", JavaText(jsonData));
}
void AndroidTools::SetPhotoParams(const Text& jsonParams) {
    AndroidCall("SetPhotoParams", JavaText(jsonParams));
}
void AndroidTools::GetPhotoParams() {
    AndroidCall("GetPhotoParams");
}
void AndroidTools::SetPhotoCropParams(const Text& jsonParams) {
    AndroidCall("SetPhotoCropParams", JavaText(jsonParams));
}
void AndroidTools::GetPhotoCropParams() {
    AndroidCall("GetPhotoCropParams");
}
void AndroidTools::StartRecordVoiceAMR(const Text& path) {
    AndroidCall("StartRecordVoiceAMR", JavaText(path));
}
void AndroidTools::StopRecordVoiceAMR() {
    AndroidCall("StopRecordVoiceAMR");
}
void AndroidTools::CancelRecordVoiceAMR() {
    AndroidCall("CancelRecordVoiceAMR");
}
void AndroidTools::PlayVoiceAMR(const Text& path) {
    AndroidCall("PlayVoiceAMR", JavaText(path));
}
void AndroidTools::StopVoiceAMR() {
    AndroidCall("StopVoiceAMR");
}
void AndroidTools::SetRecordParamsAMR(const Text& jsonData) {
    AndroidCall("SetRecordParamsAMR", JavaText(jsonData));
}
PhoneTools::Text AndroidTools::GetRecordParamsAMR() {
    return AndroidCall<Text>("GetRecordParamsAMR");
}
PhoneTools::Text AndroidTools::GetPackageInfo() {
    return AndroidCall<Text>("GetPackageInfo");
}
PhoneTools::Text AndroidTools::GetPackageInfo(const Text& apkPath) {
    return AndroidCall<Text>("GetPackageInfo", JavaText(apkPath));
}
PhoneTools::Text AndroidTools::GetPackageName() {
    return AndroidCall<Text>("getPackageName");
}
void AndroidTools::SetMediaVolume(double volume) {
    AndroidCall("SetMediaVolume", volume);
}
double AndroidTools::GetMediaVolume() {
    return AndroidCall<std::int32_t>("GetMediaVolume");
}
double AndroidTools::GetMaxMediaVolume() {
    return AndroidCall<std::int32_t>("GetMaxMediaVolume");
}
void AndroidTools::SetScreenBrightness(double brightness) {
    AndroidCall("SetScreenBrightness", brightness);
}
double AndroidTools::GetScreenBrightness() {
    return AndroidCall<float>("GetScreenBrightness");
}
double AndroidTools::GetMaxScreenBrightness() {
    return AndroidCall<float>("GetMaxScreenBrightness");
}
void AndroidTools::CopyTextToClipboard(const Text& input) {
    AndroidCall("CopyTextToClipboard", JavaText(input));
}
void AndroidTools::MakeToast(const Text& jsonParams) {
    AndroidCall("MakeToast", JavaText(jsonParams));
}
void AndroidTools::ReStartApplication(std::int32_t) {
    // The activity restarts at once; the time is not passed on.
    AndroidCall("RestartApp");
}
void AndroidTools::ReinstallApplication(const Text& path) {
    AndroidCall("ReinstallApplication", JavaText(path));
}
std::int32_t AndroidTools::GetNotchSize() {
    return GenericUtil::GetNotchSize();
}
std::int32_t AndroidTools::GetSideSize(vessa::RectTransform* rect) {
    // The offset is 0/0 (not a number) when notch and screen width are both 0.
    return SaturatingCast<std::int32_t>(GenericUtil::GetSideOffsetSize(rect));
}
PhoneTools::Text AndroidTools::GetDeviceModel() {
    return GenericUtil::GetDeviceModel();
}
void AndroidTools::SetOrientationListener() {
    GenericUtil::SetListenerOnOrientation(OwnObjectName(), std::string("OnOrientationChange"));
}
void AndroidTools::RemoveOrientationListener() {
    GenericUtil::RemoveListenerOnOrientation();
}
std::int32_t AndroidTools::GetScreenOrientation() {
    return GenericUtil::GetScreenOrientation();
}
std::int32_t AndroidTools::GetSdkVersion() {
    return GenericUtil::GetSdkVersion();
}
PhoneTools::Text AndroidTools::GetCpuInfo() {
    return GenericUtil::GetCpuInfo();
}
void AndroidTools::ShakePhone(const Text& jsonData) {
    AndroidCall("ShakePhone", JavaText(jsonData));
}
void AndroidTools::ListenShake(bool bListen) {
    AndroidCall("ListenShake", bListen);
}
void AndroidTools::SetListenShakeParams(const Text& jsonData) {
    AndroidCall("SetListenShakeParams", JavaText(jsonData));
}
void AndroidTools::StartRecordMp3(const Text& filePath) {
    RecordUtil::StartRecord(filePath);
}
void AndroidTools::StopRecordMp3() {
    RecordUtil::StopRecord();
}
void AndroidTools::CancelRecordMp3() {
    RecordUtil::CancelRecord();
}
void AndroidTools::StartPlayMp3(const Text& filePath) {
    RecordUtil::StartPlay(filePath);
}
void AndroidTools::StopPlayMp3() {
    RecordUtil::StopPlay();
}
void AndroidTools::SetRecordParamsMp3(const Text& jsonData) {
    RecordUtil::SetParams(jsonData);
}
PhoneTools::Text AndroidTools::GetRecordParamsMp3() {
    return RecordUtil::GetParams();
}
void AndroidTools::SetBrightnessListener() {
    GenericUtil::SetListenerOnBrightness(OwnObjectName(), std::string("OnBrightnessChange"));
}
void AndroidTools::RemoveBrightnessListener() {
    GenericUtil::RemoveListenerOnBrightness();
}
void AndroidTools::SetVolumeListener() {
    GenericUtil::SetListenerOnVolume(OwnObjectName(), std::string("OnVolumeChange"));
}
void AndroidTools::RemoveVolumeListener() {
    GenericUtil::RemoveListenerOnVolume();
}
void AndroidTools::RefreshGallery(const Text& filePath) {
    GenericUtil::RefreshGallery(filePath);
}
void AndroidTools::AddImageGallery(const Text& filePath) {
    GenericUtil::AddImageGallery(filePath);
}
bool AndroidTools::IsRoot() {
    return GenericUtil::CheckIsRoot();
}
std::optional<PhoneTools::Bytes> AndroidTools::ReadApkFileBytes(const std::string& filePath) {
    return AndroidCall<std::optional<Bytes>>("ReadApkFileBytes", PackagedPath(filePath));
}
PhoneTools::Text AndroidTools::ReadApkFileText(const std::string& filePath, const Text& encodeName) {
    return AndroidCall<Text>("ReadApkFileText", PackagedPath(filePath), JavaText(encodeName));
}
bool AndroidTools::IsApkFileExist(const std::string& filePath) {
    return AndroidCall<bool>("IsApkFileExist", PackagedPath(filePath));
}
PhoneTools::Names AndroidTools::ListApkDirFiles(const std::string& dirPath) {
    return AndroidCall<Names>("ListApkDirFiles", PackagedPath(dirPath));
}

}  // namespace Game::Vek
