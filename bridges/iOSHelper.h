// Game.Vek.iOSHelper: iOS device properties and permission calls. The Android client has no iOS
// side, so every member gives a fixed answer: "Unknown" texts, false, 0, and requests that do
// nothing. Thread-safe (no state).
#pragma once

#include <cstdint>
#include <string>

namespace Game::Vek {

class iOSHelper {
public:
    static std::string generation() { return "Unknown"; }
    static std::string systemVersion() { return "Unknown"; }
    static std::string vendorIdentifier() { return "Unknown"; }
    static bool hideHomeButton() { return false; }
    static void set_hideHomeButton(bool) {}
    static std::int32_t deferSystemGesturesMode() { return 0; }
    static void set_deferSystemGesturesMode(std::int32_t) {}

    static bool hasCameraPermission() { return false; }
    static bool hasPhotoGraphPermission() { return false; }
    static bool hasMicrophonePermission() { return false; }
    static void requestCameraPermission() {}
    static void requestPhotoGraphPermission() {}
    static void requestMicrophonePermission() {}
    static void InitIOSPhotoSavePath(const std::string& rawPath, const std::string& cutPath,
                                     const std::string& cropPath, const std::string& headCropPath) {}
};

}  // namespace Game::Vek
