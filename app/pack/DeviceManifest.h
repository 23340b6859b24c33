// The manifest of a device package source folder ("package.json", see docs/formats.md): which files
// become the game-setting file, the version file, the splash picture, the device settings and extra
// packaged files, and which folders (and the binding's embedded base scripts) make each script
// bundle. Load reads and checks it whole: unknown members, values of the wrong type, missing files or
// folders and resource or entry paths that would leave their folder are refused with a message naming
// the member, so a bad manifest never produces half a package. Relative file paths are relative to the
// source folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vessa::pack {

struct BundleEntry {
    std::string path;  // the client's resource path ("lua/luacore")
    bool baseScripts = false;
    // Asset-name prefix ("" for none) and the folder whose files go under it, in manifest order.
    std::vector<std::pair<std::string, std::filesystem::path>> folders;
};

struct DeviceManifest {
    static constexpr const char* kFileName = "package.json";

    std::filesystem::path gameSetting;
    std::filesystem::path version;
    std::filesystem::path splash;
    std::optional<std::filesystem::path> device;
    // Path under the APK's "assets/" and the file copied there, in manifest order.
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    std::vector<BundleEntry> bundles;

    // Reads sourceDir/package.json; none with `error` set when it is missing or breaks a rule above.
    static std::optional<DeviceManifest> Load(const std::filesystem::path& sourceDir, std::string* error);

    // "/"-separated, non-empty segments, none of them "." or "..", no backslash, not absolute.
    static bool IsPlainRelativePath(std::string_view path);
};

}  // namespace vessa::pack
