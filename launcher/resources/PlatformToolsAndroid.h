// Game::Plugin::PlatformToolsAndroid: the Android variant of PlatformTools. Every operation is a call
// of the engine's current activity (fetched once, when the variant is made) or, for RestartApp, a
// static call on the in-house utility class "com.kesbrio.genericutil.GenericUtil". Packaged paths go
// to the activity relative to the packaged-files folder: backslashes become "/" and every occurrence
// of the packaged-root prefix (the engine's packaged-files path + "/", taken once) is removed; a path
// outside the package goes unchanged. A failed call never escapes: it is logged as an error and gives
// false or none. Thread-safe.
#pragma once

#include <mutex>
#include <string>

#include "engine/platform/AndroidJavaObject.h"
#include "launcher/resources/PlatformTools.h"

namespace Game::Plugin {

class PlatformToolsAndroid final : public PlatformTools {
public:
    static constexpr const char* kGenericUtilClass = "com.kesbrio.genericutil.GenericUtil";

    // Fetches the engine's current activity; an interop failure throws vessa::AndroidJavaException.
    PlatformToolsAndroid();

    bool isAllowReadWrite() override;
    void CopyTextToClipboard(const std::string& input) override;
    std::optional<std::string> GetPackageInfo() override;
    void RestartApp(int32_t delayTime) override;
    std::optional<Game::Crypto::Bytes> ReadApkFileBytes(const std::string& filePath) override;
    std::optional<std::string> ReadApkFileText(const std::string& filePath,
                                               const std::string& encodeName) override;
    bool IsApkFileExist(const std::string& filePath) override;
    std::optional<std::vector<std::string>> ListApkDirFiles(const std::string& dirPath) override;

    // The path as the activity gets it.
    std::string RelativePath(const std::string& filePath);
    // `filePath` with '/' separators and every occurrence of `root` cut out in one pass, as a text
    // replace does; only the separators change when `root` is empty. The device bridges cut their
    // packaged prefix the same way.
    static std::string CutRoot(const std::string& filePath, const std::string& root);

private:
    // The packaged-root prefix, computed on first use.
    const std::string& getStreamPath();
    template <class R, class... A>
    R Call(const char* method, A&&... args);

    vessa::AndroidJavaObject activity_;
    std::once_flag streamPathOnce_;
    std::string streamPath_;
};

}  // namespace Game::Plugin
