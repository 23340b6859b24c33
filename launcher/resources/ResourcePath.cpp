#include "launcher/resources/ResourcePath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/platform/Application.h"
#include "launcher/crypto/Md5.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/settings/GameSetting.h"

namespace Resource {

namespace {

namespace fs = std::filesystem;

std::string Slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The absolute, normalised form of an engine path, "/" separators, no trailing "/".
std::string FullPath(const std::string& path) {
    std::string full = Slashes(fs::absolute(fs::path(path)).lexically_normal().generic_string());
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

const std::string& SuffixOr(const std::optional<std::string>& suffix) {
    return suffix ? *suffix : ResourcePath::assetBundleSuffix;
}

}  // namespace

bool ResourcePath::isEncrypt() {
    return EorEncrypt::Instance().isUseEncrypt();
}

bool ResourcePath::isAesEncrypt() {
    return EorEncrypt::Instance().IsAesEncrypt();
}

void ResourcePath::Init() {
    LoadVersion = 1;
    hashFileKey.clear();
    hashFullFileKey.clear();
    hasHashFileKey = hasHashFullFileKey = useAesMergeFolder = useAesNameHash = false;
    _resNameHashMap.reset();
    mergeBundleFolderName = "Window";
    mergeSettingFolderName = "PlatformAll";
    mergeOtherFolderName.clear();

    if (isEditor || isWin) {
        localRootPath = FullPath(vessa::Application::dataPath()) + "/../";
    } else {
        localRootPath = Slashes(vessa::Application::persistentDataPath()) + "/";
    }
    localPath = localRootPath + "GameData/";
    if (!fs::is_directory(localPath)) fs::create_directories(localPath);  // throws to the start-up

    streamingRootPath.clear();
    if (isEditor) {
        const char* packaged =
            Game::Plugin::GameSetting::isShenheBuild ? "StreamingAssets_SH" : "StreamingAssets";
        streamingRootPath = Slashes(ReplaceAll(vessa::Application::dataPath(), "Assets", packaged)) + "/";
        mergeBundleFolderName = "Window";
    } else {
        streamingRootPath = Slashes(vessa::Application::streamingAssetsPath()) + "/";
        mergeBundleFolderName = isAndroid ? "Android" : isIOS ? "IOS" : isWinPublish ? "Window" : "Other";
    }
    if (Game::Plugin::GameSetting::isUseZip)
        streamingRootPath = localRootPath + Game::Plugin::GameSetting::zipStreamFolderName.value_or("") + "/";
    serverPath.clear();
}

void ResourcePath::InitEncrypt() {
    hasHashFileKey = !hashFileKey.empty();
    hasHashFullFileKey = !hashFullFileKey.empty();
    const EorEncrypt& cipher = EorEncrypt::Instance();
    useAesMergeFolder = cipher.IsAesFileMerge();
    useAesNameHash = cipher.IsAesFileNameHash();
    bIsHashFileName = isHashFileName();

    // Init always leaves a "/" at the end; an empty root (InitEncrypt before Init) stays empty.
    std::string root =
        streamingRootPath.empty() ? std::string() : streamingRootPath.substr(0, streamingRootPath.size() - 1);
    // The bundle folder may be named after the full-path key (also in merge mode, after an earlier
    // InitEncrypt put the key into mergeBundleFolderName): the log line shows it masked.
    std::string bundleFolder;
    if (useAesMergeFolder) {
        bundleFolder = mergeBundleFolderName;
    } else if (!hasHashFullFileKey) {
        bundleFolder = isAndroid ? "Android" : isIOS ? "IOS" : "Window";
    } else {
        mergeBundleFolderName = hashFullFileKey;
        bundleFolder = hashFullFileKey;
    }
    streamingPath = root + "/" + bundleFolder + "/";
    bool keyNamed = !hashFullFileKey.empty() && bundleFolder == hashFullFileKey;
    std::string shownStreamingPath = keyNamed ? root + "/<fullFileHash>/" : streamingPath;
    if (useAesMergeFolder) {
        gameConfigPath = root + "/" + mergeSettingFolderName + "/";
    } else if (!hasHashFullFileKey) {
        gameConfigPath = root + "/PlatformAll/";
    } else {
        mergeSettingFolderName = GetMD5(hashFullFileKey + "_PlatformAll");
        gameConfigPath = root + "/" + mergeSettingFolderName + "/";
    }
    extendFolderPath = useAesMergeFolder ? root + "/" + mergeOtherFolderName + "/" : root + "/";

    CustomLog::Log("_localRootPath:" + localRootPath);
    CustomLog::Log("_localPath:" + localPath);
    CustomLog::Log("_streamingRootPath:" + streamingRootPath);
    CustomLog::Log("_streamingPath:" + shownStreamingPath);
    CustomLog::Log("_gameConfigPath:" + gameConfigPath);
}

std::string ResourcePath::GetStreamPath(std::string_view path, const std::optional<std::string>& suffix) {
    if (useAesNameHash) return streamingPath + GetAesHashName(path);
    return streamingPath + GetHashBundlePath(path, suffix);
}

std::string ResourcePath::GetHashBundlePath(std::string_view path, const std::optional<std::string>& suffix) {
    const std::string& sfx = SuffixOr(suffix);
    if (useAesNameHash) return GetAesHashName(path) + sfx;
    if (hasHashFullFileKey) return GetMD5(hashFullFileKey + "_" + std::string(path)) + sfx;
    if (hasHashFileKey) {
        size_t slash = path.rfind('/');
        std::string_view dir =
            slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
        std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
        return std::string(dir) + GetMD5(hashFileKey + "_" + std::string(file)) + sfx;
    }
    return std::string(path) + sfx;
}

std::string ResourcePath::GetHashFileName(std::string_view name, const std::optional<std::string>& suffix) {
    const std::string sfx = suffix.value_or("");
    if (useAesNameHash) return GetAesHashName(name);
    if (hasHashFullFileKey) return GetMD5(hashFullFileKey + "_" + std::string(name)) + sfx;
    if (hasHashFileKey) return GetMD5(hashFileKey + "_" + std::string(name)) + sfx;
    return std::string(name) + sfx;
}

std::string ResourcePath::GetStreamSettingPath(std::string_view name, const std::optional<std::string>& ext) {
    if (!isHashFileName()) return std::string(name) + ext.value_or("");
    return mergeSettingFolderName + "/" + GetHashFileName(name, ext);
}

std::string ResourcePath::GetDecompressPath(std::string_view path, const std::optional<std::string>& suffix) {
    return localPath + std::string(path) + SuffixOr(suffix);
}

bool ResourcePath::IsDecompressFileExists(std::string_view path, const std::optional<std::string>& suffix) {
    std::error_code ec;
    return fs::is_regular_file(GetDecompressPath(path, suffix), ec);
}

std::string ResourcePath::GetAssetsPath(std::string_view path, const std::optional<std::string>& suffix) {
    if ((isAndroid || isIOS || isWinPublish || windowsDownloadDev) && IsDecompressFileExists(path, suffix))
        return GetDecompressPath(path, suffix);
    return GetStreamPath(path, suffix);
}

std::string ResourcePath::GetAesHashName(std::string_view name, const std::optional<std::string>&) {
    if (_resNameHashMap) {
        auto it = _resNameHashMap->find(std::string(name));
        if (it != _resNameHashMap->end()) return it->second;
    }
    return std::string(name);
}

std::string ResourcePath::GetMD5(std::string_view text) {
    return Game::Crypto::Md5::HexOf(text);
}

void ResourcePath::SetResNameHashMap(std::optional<NameMap> dict) {
    if (!dict || dict->empty()) {
        _resNameHashMap.reset();
        return;
    }
    _resNameHashMap = std::make_shared<const NameMap>(std::move(*dict));
}

void ResourcePath::SetResNameHashMap(std::shared_ptr<const NameMap> dict) {
    if (!dict || dict->empty()) dict.reset();
    _resNameHashMap = std::move(dict);
}

void ResourcePath::SetMergeFolderName(const std::optional<std::string>& bundle,
                                      const std::optional<std::string>& setting,
                                      const std::optional<std::string>& other) {
    if (bundle && *bundle != "null") mergeBundleFolderName = *bundle;
    if (setting && *setting != "null") mergeSettingFolderName = *setting;
    if (other && *other != "null") mergeOtherFolderName = *other;
}

void ResourcePath::ResetForTests() {
    isAndroid = true;
    isIOS = isWin = isEditor = isWinPublish = isWinGSPublish = windowsDownloadDev = false;
    streamingRootPath.clear();
    streamingPath.clear();
    localPath.clear();
    localRootPath.clear();
    serverPath.clear();
    gameConfigPath.clear();
    extendFolderPath.clear();
    useAesNameHash = useAesMergeFolder = bIsHashFileName = false;
    mergeBundleFolderName.clear();
    mergeSettingFolderName.clear();
    mergeOtherFolderName.clear();
    LoadVersion = 1;
    hashFileKey.clear();
    hashFullFileKey.clear();
    assetBundleSuffix = ".assetbundle";
    hasHashFileKey = hasHashFullFileKey = false;
    _resNameHashMap.reset();
}

}  // namespace Resource
