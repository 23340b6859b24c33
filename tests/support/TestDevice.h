// A device folder for tests: a fresh folder under the temporary directory with an APK (a zip
// written through libzip holding "assets/..." entries) and a settings file (device.json), laid out
// as vessa::Device expects. Add files and settings, Write, then Device::Mount(folder()). The folder
// is removed on destruction unless keep() was asked for.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace vessa::test {

class TestDevice {
public:
    TestDevice();
    ~TestDevice();
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    const std::string& folder() const { return folder_; }
    std::string apkPath() const;
    std::string dataPath() const { return folder_ + "/data"; }

    // A packaged file: an APK entry under "assets/" ("PlatformAll/gamesetting.json").
    TestDevice& AddPackagedFile(std::string relativePath, std::string content);
    // Any APK entry by its full name ("classes.dex"); stored uncompressed when `store` is set.
    TestDevice& AddApkEntry(std::string entryName, std::string content, bool store = false);
    // The settings written to device.json (starts as an empty object: every key defaults).
    nlohmann::json& settings() { return settings_; }

    // Writes device.json and, when `withApk`, the APK (replacing earlier ones). False on failure.
    bool Write(bool withApk = true);
    // Writes raw text as device.json (for broken settings files).
    bool WriteSettingsText(const std::string& text);

    void keep() { keep_ = true; }

private:
    std::string folder_;
    std::vector<std::pair<std::string, std::pair<std::string, bool>>> entries_;
    nlohmann::json settings_ = nlohmann::json::object();
    bool keep_ = false;
};

}  // namespace vessa::test
