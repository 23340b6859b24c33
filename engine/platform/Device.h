// The device the client runs on. A device is a folder:
//   device.json   its settings (DeviceSettings; missing: defaults)
//   base.apk      its application package, a zip archive holding "assets/..." (name per settings)
//   data/         the persistent data path, created on mount
//   cache/        the temporary cache path, created on mount
//   prefs.json    the PlayerPrefs store
// Mount applies the settings to Application, Screen and SystemInfo, sets the four paths (on
// Android the packaged-files path is "jar:file://<folder>/base.apk!/assets", which plain file
// access cannot open), opens PlayerPrefs, installs the game activity stand-in as the current
// activity, and attaches native messages, the quit callbacks and a preferences save at quit to the
// current Player. One device is mounted at a time; mounting another unmounts the first. The client's
// command line or a test names the folder.
//
// Paths by settings platform (folder = the device folder, absolute):
//   Android        dataPath = the APK path, packaged files in the APK's assets
//   IPhonePlayer   dataPath = folder/app/Data, packaged files in dataPath/Raw
//   editors        dataPath = folder/Assets, packaged files in dataPath/StreamingAssets
//   other players  dataPath = folder/app/Data, packaged files in dataPath/StreamingAssets
#pragma once

#include <memory>
#include <string>

#include "engine/platform/DeviceSettings.h"

namespace vessa {

class ApkArchive;

class Device {
public:
    static constexpr const char* kSettingsFile = "device.json";
    static constexpr const char* kPrefsFile = "prefs.json";
    static constexpr const char* kDataFolder = "data";
    static constexpr const char* kCacheFolder = "cache";

    // Main thread. Creates the folder when missing; false (logged) only when it cannot be made.
    // A broken settings file or a missing APK is logged and leaves defaults / no packaged files.
    static bool Mount(const std::string& folder);
    // Main thread. Saves and closes the preferences, clears the current activity and the paths.
    static void Unmount();
    // Main thread; null when nothing is mounted.
    static Device* Current();
    // Any thread: the mounted device's APK, or null.
    static std::shared_ptr<ApkArchive> CurrentApk();
    // Main thread: attaches the platform services to the current Player (Mount does this; call it
    // again after creating a new Player for a device that stays mounted).
    static void Attach();

    const std::string& folder() const { return folder_; }
    const std::string& apkPath() const { return apkPath_; }
    const std::string& persistentDataPath() const { return dataPath_; }
    const std::string& temporaryCachePath() const { return cachePath_; }
    std::string prefsPath() const { return folder_ + "/" + kPrefsFile; }
    const DeviceSettings& settings() const { return settings_; }
    std::shared_ptr<ApkArchive> apk() const { return apk_; }

private:
    Device() = default;
    void Apply() const;

    std::string folder_;
    std::string apkPath_;
    std::string dataPath_;
    std::string cachePath_;
    DeviceSettings settings_;
    std::shared_ptr<ApkArchive> apk_;
};

}  // namespace vessa
