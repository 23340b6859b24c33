#include "bridges/GenericUtil.h"

#include <exception>

#include "bridges/AndroidBridge.h"
#include "engine/log/Debug.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/ui/RectTransform.h"

namespace Game::Vek {

namespace {

void LogUtilError(const std::exception& e) {
    vessa::Debug::LogError(std::string(kGenericUtilError) + e.what());
}

// A static call that lets failures through.
template <class R = void, class... A>
R Static(const char* className, const char* method, A&&... args) {
    return vessa::AndroidJavaClass(className).CallStatic<R>(method, std::forward<A>(args)...);
}

// A static call whose failure is logged and answered with `def`.
template <class R, class... A>
R Caught(R def, const char* className, const char* method, A&&... args) {
    try {
        return Static<R>(className, method, std::forward<A>(args)...);
    } catch (const std::exception& e) {
        LogUtilError(e);
    }
    return def;
}

template <class... A>
void CaughtVoid(const char* className, const char* method, A&&... args) {
    try {
        Static<void>(className, method, std::forward<A>(args)...);
    } catch (const std::exception& e) {
        LogUtilError(e);
    }
}

const GenericUtil::Text kNull = std::string("Null");

}  // namespace

void GenericUtil::SetFullScreen() {
    CaughtVoid(kScreenAdaptUtilClass, "SetFullScreen");
}

bool GenericUtil::IsHideNotch() {
    return Caught<bool>(false, kScreenAdaptUtilClass, "IsHideNotch");
}

std::int32_t GenericUtil::GetNotchSize() {
    if (IsHideNotch()) return 0;
    return Caught<std::int32_t>(0, kScreenAdaptUtilClass, "GetNotchSize");
}

std::int32_t GenericUtil::GetScreenWidth() {
    return Caught<std::int32_t>(0, kGenericUtilClass, "GetScreenWidth");
}

std::int32_t GenericUtil::GetScreenHeight() {
    return Caught<std::int32_t>(0, kGenericUtilClass, "GetScreenHeight");
}

float GenericUtil::GetSideOffsetSize(vessa::RectTransform* rect) {
    const std::int32_t notch = GetNotchSize();
    const std::int32_t width = GetScreenWidth();
    if (!rect) {
        vessa::Debug::LogError(std::string(kGenericUtilError) + "GetSideOffsetSize: the rectangle is null");
        return 0;
    }
    // The sum in 64 bits: two large sizes from the Java side must not overflow.
    const float ratio = static_cast<float>(notch) / static_cast<float>(static_cast<std::int64_t>(notch) +
                                                                       static_cast<std::int64_t>(width));
    return ratio * rect->sizeDelta().x;
}

void GenericUtil::RestartApp_Alarm(std::int32_t delayTime) {
    CaughtVoid(kGenericUtilClass, "RestartApp_Alarm", delayTime);
}

void GenericUtil::RestartApp_Service(std::int32_t delayTime) {
    CaughtVoid(kGenericUtilClass, "RestartApp_Service", delayTime);
}

GenericUtil::Text GenericUtil::GetSystemLanguage() {
    return Caught<Text>(kNull, kSystemInfoUtilClass, "GetSystemLanguage");
}
GenericUtil::Text GenericUtil::GetSystemVersion() {
    return Caught<Text>(kNull, kSystemInfoUtilClass, "GetSystemVersion");
}
GenericUtil::Text GenericUtil::GetDeviceModel() {
    return Caught<Text>(kNull, kSystemInfoUtilClass, "GetDeviceModel");
}
GenericUtil::Text GenericUtil::GetDeviceBrand() {
    return Caught<Text>(kNull, kSystemInfoUtilClass, "GetDeviceBrand");
}
GenericUtil::Text GenericUtil::GetDeviceIMEI() {
    return Caught<Text>(kNull, kSystemInfoUtilClass, "GetDeviceIMEI");
}

void GenericUtil::SetListenerOnOrientation(const Text& gameObjectName, const Text& functionName) {
    CaughtVoid(kSystemInfoUtilClass, "SetListenerOnOrientation", JavaText(gameObjectName),
               JavaText(functionName));
}
void GenericUtil::RemoveListenerOnOrientation() {
    CaughtVoid(kSystemInfoUtilClass, "RemoveListenerOnOrientation");
}
std::int32_t GenericUtil::GetScreenOrientation() {
    return Caught<std::int32_t>(270, kSystemInfoUtilClass, "GetScreenOrientation");
}
std::int32_t GenericUtil::GetSdkVersion() {
    return Caught<std::int32_t>(0, kSystemInfoUtilClass, "GetSdkVersion");
}
GenericUtil::Text GenericUtil::GetCpuInfo() {
    return Caught<Text>(kNull, kSystemInfoUtilClass, "GetCpuInfo");
}

void GenericUtil::SetListenerOnBrightness(const Text& gameObjectName, const Text& functionName) {
    CaughtVoid(kGenericUtilClass, "SetListenerOnBrightness", JavaText(gameObjectName),
               JavaText(functionName));
}
void GenericUtil::RemoveListenerOnBrightness() {
    CaughtVoid(kGenericUtilClass, "RemoveListenerOnBrightness");
}
void GenericUtil::SetAppScreenBrightness(float brightnessPercent) {
    CaughtVoid(kGenericUtilClass, "SetAppScreenBrightness", brightnessPercent);
}
float GenericUtil::GetAppScreenBrightness() {
    return Caught<float>(-1.0f, kGenericUtilClass, "GetAppScreenBrightness");
}
void GenericUtil::ResetAppScreenBrightness() {
    CaughtVoid(kGenericUtilClass, "ResetAppScreenBrightness");
}
void GenericUtil::SetListenerOnVolume(const Text& gameObjectName, const Text& functionName) {
    CaughtVoid(kGenericUtilClass, "SetListenerOnVolume", JavaText(gameObjectName), JavaText(functionName));
}
void GenericUtil::RemoveListenerOnVolume() {
    CaughtVoid(kGenericUtilClass, "RemoveListenerOnVolume");
}

void GenericUtil::RefreshGallery(const Text& filePath) {
    Static(kGenericUtilClass, "RefreshGallery", JavaText(filePath));
}
void GenericUtil::AddImageGallery(const Text& filePath) {
    Static(kGenericUtilClass, "AddImageGallery", JavaText(filePath));
}
bool GenericUtil::CheckIsRoot() {
    return Static<bool>(kGenericUtilClass, "CheckIsRoot");
}

}  // namespace Game::Vek
