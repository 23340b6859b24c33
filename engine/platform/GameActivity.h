// The game's Android activity, played by a C++ stand-in of the Java class
// "com.vessa.player.GameActivity". It serves the packaged files of the APK it was installed with,
// by paths relative to the APK's assets folder:
//   "ReadApkFileBytes"(String path) -> byte[] (null when missing)
//   "ReadApkFileText"(String path, String encoding) -> String (null when missing; only UTF-8 is
//       known, other names throw java.io.UnsupportedEncodingException; invalid bytes become U+FFFD)
//   "IsApkFileExist"(String path) -> boolean
//   "ListApkDirFiles"(String dir) -> String[] of the package-relative paths of the files directly
//       in that folder, sorted (null when the folder does not exist)
// A path that climbs out of the assets folder ("..") counts as missing. Other activity methods are
// added by name by the bridges that need them (AddMethod); they persist across device mounts.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/JavaClass.h"

namespace vessa {

class ApkArchive;

class GameActivity {
public:
    static constexpr const char* kClassName = "com.vessa.player.GameActivity";

    // Registers the stand-in class (once) and makes a new activity serving `apk` (may be null:
    // every packaged file is then missing) the engine's current activity.
    static AndroidJavaObject Install(std::shared_ptr<ApkArchive> apk);
    // The current activity becomes null; the class and the methods added to it stay.
    static void Uninstall();

    // Adds (or replaces) an activity method.
    static void AddMethod(std::string name, JavaClass::Method fn);
    static std::shared_ptr<JavaClass> standIn();
    // The APK of an activity object made by Install (null for other objects).
    static std::shared_ptr<ApkArchive> ApkOf(const JavaInstance& activity);
};

}  // namespace vessa
