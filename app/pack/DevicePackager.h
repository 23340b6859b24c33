// Builds a whole device folder from a package source folder (DeviceManifest): the APK holding the
// game-setting file, the version file, the splash picture, extra packaged files and the script
// bundles, plus device.json, ready for vessa::Device::Mount. Every packaged file is named and placed
// by the launcher's own rules (ResourcePath) and each bundle is enciphered by the launcher's own
// cipher (EorEncrypt, AESEncryptScript) in the mode the game-setting file chooses, so the package is
// exactly what the client reads back. Everything is built and checked in memory first; only then are
// the APK and device.json written (each through a temporary file), so a refused source leaves the
// device folder as it was.
//
// The launcher's naming and cipher state is static: Build sets it for the game-setting file and puts
// it back to a fresh process's state when done. Main thread; not re-entrant.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vessa::pack {

struct DevicePackageReport {
    std::string cipher;  // "none", "xor" or "aes"
    std::string apk;     // the APK's path
    // What was placed ("bundle lua/luacore", "splash", ...) and its APK entry, in writing order.
    // A folder named after the full-path key shows as "<fullFileHash>".
    std::vector<std::pair<std::string, std::string>> placed;
    std::vector<std::string> warnings;
};

class DevicePackager {
public:
    static bool Build(const std::filesystem::path& sourceDir, const std::filesystem::path& deviceDir,
                      DevicePackageReport* report, std::string* error);
};

}  // namespace vessa::pack
