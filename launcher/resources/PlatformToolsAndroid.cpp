#include "launcher/resources/PlatformToolsAndroid.h"

#include <algorithm>
#include <exception>

#include "engine/log/Debug.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/Application.h"

namespace Game::Plugin {

namespace {

std::string Slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

}  // namespace

PlatformToolsAndroid::PlatformToolsAndroid()
    : activity_(vessa::AndroidJavaClass(vessa::AndroidInterop::kPlayerClass)
                    .GetStatic<vessa::AndroidJavaObject>(vessa::AndroidInterop::kCurrentActivityField)) {}

const std::string& PlatformToolsAndroid::getStreamPath() {
    std::call_once(streamPathOnce_, [this] {
        // Without a packaged-files path there is no prefix (a lone "/" would strip every separator).
        std::string root = Slashes(vessa::Application::streamingAssetsPath());
        if (!root.empty()) streamPath_ = root + "/";
    });
    return streamPath_;
}

std::string PlatformToolsAndroid::CutRoot(const std::string& filePath, const std::string& root) {
    std::string path = Slashes(filePath);
    if (root.empty()) return path;
    // One pass, as a text replace does: searching on from the cut never sees a prefix formed by it.
    for (size_t at = path.find(root); at != std::string::npos; at = path.find(root, at))
        path.erase(at, root.size());
    return path;
}

std::string PlatformToolsAndroid::RelativePath(const std::string& filePath) {
    return CutRoot(filePath, getStreamPath());
}

template <class R, class... A>
R PlatformToolsAndroid::Call(const char* method, A&&... args) {
    try {
        return activity_.Call<R>(method, std::forward<A>(args)...);
    } catch (const std::exception& e) {
        vessa::Debug::LogError(std::string("----AndroidCall Exception----: ") + e.what());
    }
    if constexpr (!std::is_void_v<R>) return R{};
}

bool PlatformToolsAndroid::isAllowReadWrite() {
    return Call<bool>("isAllowPermission");
}

void PlatformToolsAndroid::CopyTextToClipboard(const std::string& input) {
    Call<void>("CopyTextToClipboard", input);
}

std::optional<std::string> PlatformToolsAndroid::GetPackageInfo() {
    return Call<std::optional<std::string>>("GetPackageInfo");
}

void PlatformToolsAndroid::RestartApp(int32_t delayTime) {
    try {
        vessa::AndroidJavaClass(kGenericUtilClass).CallStatic<void>("RestartApp_Service", delayTime);
    } catch (const std::exception& e) {
        vessa::Debug::LogError(std::string("GenericUtil Error:") + e.what());
    }
}

std::optional<Game::Crypto::Bytes> PlatformToolsAndroid::ReadApkFileBytes(const std::string& filePath) {
    return Call<std::optional<std::vector<uint8_t>>>("ReadApkFileBytes", RelativePath(filePath));
}

std::optional<std::string> PlatformToolsAndroid::ReadApkFileText(const std::string& filePath,
                                                                 const std::string& encodeName) {
    return Call<std::optional<std::string>>("ReadApkFileText", RelativePath(filePath), encodeName);
}

bool PlatformToolsAndroid::IsApkFileExist(const std::string& filePath) {
    return Call<bool>("IsApkFileExist", RelativePath(filePath));
}

std::optional<std::vector<std::string>> PlatformToolsAndroid::ListApkDirFiles(const std::string& dirPath) {
    return Call<std::optional<std::vector<std::string>>>("ListApkDirFiles", RelativePath(dirPath));
}

}  // namespace Game::Plugin
