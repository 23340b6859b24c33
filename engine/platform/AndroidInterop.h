// The Android interop layer: Java classes by name, played by C++ stand-ins. A stand-in is a
// JavaClass registered under the Java class name; AndroidJavaClass and AndroidJavaObject call it
// by method name with typed arguments. A class nobody registered fails with
// java.lang.ClassNotFoundException, a method or field it lacks with NoSuchMethodError or
// NoSuchFieldError, in the texts a phone would give, so callers log them as they would there.
//
// The engine's current activity is the static field "currentActivity" of the engine's player
// class "com.vessa.player.VessaPlayer" (always registered); the mounted device sets it to the game
// activity stand-in (GameActivity). Thread-safe.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/JavaClass.h"

namespace vessa {

class AndroidInterop {
public:
    static constexpr const char* kPlayerClass = "com.vessa.player.VessaPlayer";
    static constexpr const char* kCurrentActivityField = "currentActivity";

    // Registers (or replaces) the stand-in of a Java class.
    static void RegisterClass(const std::string& className, std::shared_ptr<JavaClass> standIn);
    static void UnregisterClass(const std::string& className);
    static std::shared_ptr<JavaClass> FindClass(const std::string& className);

    // The engine's current activity (null handle when no device is mounted).
    static AndroidJavaObject currentActivity();
    static void SetCurrentActivity(AndroidJavaObject activity);
};

}  // namespace vessa
