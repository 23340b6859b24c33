#include "launcher/resources/PlatformToolsOther.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "launcher/crypto/FileTransform.h"
#include "launcher/crypto/XorStream.h"

namespace Game::Plugin {

namespace {

namespace fs = std::filesystem;

std::optional<Game::Crypto::Bytes> ReadWhole(const std::string& filePath,
                                             const std::function<bool()>& keepGoing = {}) {
    Game::Crypto::XorStream identity({});  // an XOR stream without a key copies its input
    std::string why;
    Game::Crypto::FileTransformOptions options;
    options.keepGoing = keepGoing;
    auto bytes = Game::Crypto::FileTransform::FileToBytes(filePath, identity, &why, options);
    const bool stopped = !bytes && keepGoing && !keepGoing();  // a stop is the caller's, not a failure
    if (!bytes && !stopped) vessa::Debug::LogError("ReadApkFileBytes: " + filePath + "\n" + why);
    return bytes;
}

}  // namespace

void PlatformToolsOther::RestartApp(int32_t) {
    vessa::Application::Quit();
}

std::optional<Game::Crypto::Bytes> PlatformToolsOther::ReadApkFileBytes(const std::string& filePath) {
    return ReadWhole(filePath);
}

std::optional<Game::Crypto::Bytes> PlatformToolsOther::ReadApkFileBytesChecked(
    const std::string& filePath, const std::function<bool()>& keepGoing) {
    return ReadWhole(filePath, keepGoing);
}

std::optional<std::string> PlatformToolsOther::ReadApkFileText(const std::string& filePath,
                                                               const std::string&) {
    auto bytes = ReadWhole(filePath);
    if (!bytes) return std::nullopt;
    return Game::Crypto::ToText(*bytes);
}

bool PlatformToolsOther::IsApkFileExist(const std::string& filePath) {
    std::error_code ec;
    return fs::is_regular_file(filePath, ec);
}

std::optional<std::vector<std::string>> PlatformToolsOther::ListApkDirFiles(const std::string& dirPath) {
    std::error_code ec;
    if (!fs::is_directory(dirPath, ec)) return std::nullopt;
    std::vector<std::string> files;
    for (fs::directory_iterator it(dirPath, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string path = it->path().string();
        std::replace(path.begin(), path.end(), '\\', '/');
        files.push_back(std::move(path));
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace Game::Plugin
