// Game::Plugin::PlatformToolsOther: the PlatformTools variant for builds whose packaged files are plain
// files (desktop, and the behaviour an iOS build would have): reads and existence tests go straight to
// the file system, RestartApp quits the application, and the activity-only calls answer with their
// neutral values. A missing or unreadable file gives none (with an error line) rather than failing the
// caller. Thread-safe.
#pragma once

#include "launcher/resources/PlatformTools.h"

namespace Game::Plugin {

class PlatformToolsOther : public PlatformTools {
public:
    bool isAllowReadWrite() override { return true; }
    void CopyTextToClipboard(const std::string&) override {}
    std::optional<std::string> GetPackageInfo() override { return std::string(); }
    void RestartApp(int32_t delayTime) override;
    std::optional<Game::Crypto::Bytes> ReadApkFileBytes(const std::string& filePath) override;
    std::optional<Game::Crypto::Bytes> ReadApkFileBytesChecked(
        const std::string& filePath, const std::function<bool()>& keepGoing) override;
    std::optional<std::string> ReadApkFileText(const std::string& filePath,
                                               const std::string& encodeName) override;
    bool IsApkFileExist(const std::string& filePath) override;
    std::optional<std::vector<std::string>> ListApkDirFiles(const std::string& dirPath) override;
};

}  // namespace Game::Plugin
