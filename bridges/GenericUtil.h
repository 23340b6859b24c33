// Game.Vek.GenericUtil: static calls on the in-house Android utility library, the classes
// com.kesbrio.genericutil.ScreenAdaptUtil, GenericUtil and SystemInfoUtil: notch and screen sizes,
// system facts, the orientation, brightness and volume listeners, the application's own screen
// brightness, gallery updates, restart and the root test. A failed call is logged as
// "GenericUtil Error:" plus the exception's text and answers the operation's default (false, 0,
// "Null", 270 for the orientation, -1 for the app brightness); RefreshGallery, AddImageGallery and
// CheckIsRoot catch nothing, so their failures reach the caller (a script error for the scripts).
// Thread-safe (every call is one interop call).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vessa {
class RectTransform;
}

namespace Game::Vek {

class GenericUtil {
public:
    using Text = std::optional<std::string>;

    static constexpr const char* kScreenAdaptUtilClass = "com.kesbrio.genericutil.ScreenAdaptUtil";
    static constexpr const char* kGenericUtilClass = "com.kesbrio.genericutil.GenericUtil";
    static constexpr const char* kSystemInfoUtilClass = "com.kesbrio.genericutil.SystemInfoUtil";

    static void SetFullScreen();
    static bool IsHideNotch();
    // 0 without asking for the size when the notch is hidden.
    static std::int32_t GetNotchSize();
    static std::int32_t GetScreenWidth();
    static std::int32_t GetScreenHeight();
    // notch / (notch + screen width), in single precision, times the rectangle's width (its size
    // delta's x); not a number when both are 0. A null rectangle is logged and gives 0.
    static float GetSideOffsetSize(vessa::RectTransform* rect);
    static void RestartApp_Alarm(std::int32_t delayTime);
    static void RestartApp_Service(std::int32_t delayTime);
    static Text GetSystemLanguage();
    static Text GetSystemVersion();
    static Text GetDeviceModel();
    static Text GetDeviceBrand();
    static Text GetDeviceIMEI();
    // The notices go as native messages to method functionName of the object gameObjectName.
    static void SetListenerOnOrientation(const Text& gameObjectName, const Text& functionName);
    static void RemoveListenerOnOrientation();
    static std::int32_t GetScreenOrientation();
    static std::int32_t GetSdkVersion();
    static Text GetCpuInfo();
    static void SetListenerOnBrightness(const Text& gameObjectName, const Text& functionName);
    static void RemoveListenerOnBrightness();
    static void SetAppScreenBrightness(float brightnessPercent);
    static float GetAppScreenBrightness();
    static void ResetAppScreenBrightness();
    static void SetListenerOnVolume(const Text& gameObjectName, const Text& functionName);
    static void RemoveListenerOnVolume();
    static void RefreshGallery(const Text& filePath);
    static void AddImageGallery(const Text& filePath);
    static bool CheckIsRoot();
};

}  // namespace Game::Vek
