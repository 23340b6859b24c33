// The settings file of a device folder ("device.json"): what the device reports about itself. A
// JSON object; every key is optional and a missing one keeps the default below:
//
//   { "platform": "Android",               RuntimePlatform name
//     "developmentBuild": false,
//     "apk": "base.apk",                    APK file name inside the device folder
//     "productName": "VessaGame", "identifier": "com.vessa.game", "version": "1.0",
//     "companyName": "Vessa",
//     "language": "English",                SystemLanguage name
//     "internetReachability": "ReachableViaLocalAreaNetwork",
//     "screen": { "width": 1920, "height": 1080, "dpi": 320, "fullScreen": true,
//                 "orientation": "LandscapeLeft", "safeArea": [x, y, width, height] },
//     "system": { "processorCount": 8, "processorType": "...", "processorFrequency": 2400,
//                 "systemMemorySize": 8192, "graphicsMemorySize": 2048,
//                 "graphicsDeviceName": "...", "graphicsDeviceVendor": "...",
//                 "graphicsDeviceVersion": "...", "graphicsShaderLevel": 50,
//                 "maxTextureSize": 8192, "supportsInstancing": true, "deviceModel": "...",
//                 "deviceName": "...", "deviceUniqueIdentifier": "...", "operatingSystem": "..." } }
//
// A value of the wrong type or an unknown name is reported as a warning and keeps its default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/platform/PlatformEnums.h"
#include "engine/platform/SystemInfo.h"

namespace vessa {

struct DeviceSettings {
    RuntimePlatform platform = RuntimePlatform::Android;
    bool developmentBuild = false;
    std::string apk = "base.apk";
    std::string productName = "VessaGame";
    std::string identifier = "com.vessa.game";
    std::string version = "1.0";
    std::string companyName = "Vessa";
    SystemLanguage language = SystemLanguage::English;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int screenWidth = 1920;
    int screenHeight = 1080;
    float dpi = 320;
    bool fullScreen = true;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    Rect safeArea;  // empty: the whole screen
    SystemInfo::Values system;

    // Parses a settings text. A text that is not a JSON object gives the defaults and false, with
    // the reason in `error`; problems with single keys go to `warnings`.
    static bool Parse(std::string_view text, DeviceSettings& out, std::string* error,
                      std::vector<std::string>* warnings);
};

}  // namespace vessa
