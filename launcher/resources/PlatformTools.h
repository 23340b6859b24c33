// Game::Plugin::PlatformTools: the launcher's door to files packed into the application package and
// to a few device calls. On Android the packaged root is a location inside the package on which plain
// file operations fail, so the Android variant (PlatformToolsAndroid, the one this client creates)
// asks the game's own activity, with the packaged-root prefix removed from the path; the plain-file
// variant (PlatformToolsOther) serves builds whose packaged files are plain files.
//
// Instance is created on first use (a failure to reach the activity propagates to that caller, and the
// next call tries again). It is created on the main thread during start-up; afterwards the first-run
// unpacking worker may call ReadApkFileBytes too, so the variants keep no unguarded mutable state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/crypto/Bytes.h"

namespace Game::Plugin {

class PlatformTools {
public:
    virtual ~PlatformTools() = default;

    static PlatformTools& Instance();

    virtual bool isAllowReadWrite() = 0;
    virtual void CopyTextToClipboard(const std::string& input) = 0;
    virtual std::optional<std::string> GetPackageInfo() = 0;
    virtual void RestartApp(int32_t delayTime) = 0;
    // The whole packaged file, or none when it is missing or unreadable.
    virtual std::optional<Game::Crypto::Bytes> ReadApkFileBytes(const std::string& filePath) = 0;
    // The same, for a caller that may have to stop (the unpacking worker): `keepGoing` is asked before
    // every chunk read, and false gives none. The default asks once and reads in one call (the
    // Android activity hands the file over whole); plain-file variants read in checked chunks.
    virtual std::optional<Game::Crypto::Bytes> ReadApkFileBytesChecked(
        const std::string& filePath, const std::function<bool()>& keepGoing);
    virtual std::optional<std::string> ReadApkFileText(const std::string& filePath,
                                                       const std::string& encodeName) = 0;
    virtual bool IsApkFileExist(const std::string& filePath) = 0;
    // The files directly in a packaged folder; none when it does not exist.
    virtual std::optional<std::vector<std::string>> ListApkDirFiles(const std::string& dirPath) = 0;

    // Replaces the instance (null: the next Instance() creates the Android variant again). Tests only:
    // nobody may be using the old instance.
    static void ResetForTests(std::unique_ptr<PlatformTools> instance = nullptr);
};

}  // namespace Game::Plugin
