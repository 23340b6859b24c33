#include "launcher/loader/EncryptLoadInfo.h"

#include "engine/log/Debug.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/resources/ResourcePath.h"

namespace Resource {

namespace {

// The loader component every start goes through; its absence is an error line, never a crash.
EncryptLoadManager* Loader(const char* operation) {
    EncryptLoadManager* loader = EncryptLoadManager::Instance();
    if (!loader)
        vessa::Debug::LogError(std::string("EncryptLoadInfo.") + operation +
                               ": EncryptLoadManager.Instance is none, the request is not started");
    return loader;
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::shared_ptr<EncryptLoadInfo> EncryptLoadInfo::NewLoadBundle(OptText bundlePath, OptText suffix) {
    auto info = std::make_shared<EncryptLoadInfo>();
    info->loadInfoType = kBundle;
    info->bundlePath = std::move(bundlePath);
    info->suffix = suffix ? std::move(suffix) : OptText(".assetbundle");
    return info;
}

std::shared_ptr<EncryptLoadInfo> EncryptLoadInfo::NewLoadStreamTexture(OptText streamPath) {
    auto info = std::make_shared<EncryptLoadInfo>();
    info->loadInfoType = kStreamTexture;
    info->loadDirectPath = std::move(streamPath);
    return info;
}

std::shared_ptr<EncryptLoadInfo> EncryptLoadInfo::NewLoadStreamSettingAssets(const std::string& resName,
                                                                             OptText resExt) {
    auto info = std::make_shared<EncryptLoadInfo>();
    info->loadInfoType = kStreamSetting;
    info->bundlePath = resName;
    info->suffix = resExt;
    info->loadDirectPath =
        ResourcePath::streamingRootPath + ResourcePath::GetStreamSettingPath(resName, resExt);
    return info;
}

void EncryptLoadInfo::Dispose() {
    loadInfoType = kPlain;
    bValid = false;
    isDone = false;
    progress = 0;
    bundlePath.reset();
    suffix.reset();
    error.reset();
    loadDirectPath.reset();
    bundle = nullptr;
    texture = nullptr;
    bytes.reset();
}

std::string EncryptLoadInfo::FormatText(std::string_view text) const {
    std::string out(text);
    ReplaceAll(out, "{0}", bundlePath.value_or(""));
    ReplaceAll(out, "{1}", suffix.value_or(""));
    return out;
}

std::shared_ptr<EncryptLoadInfo> EncryptLoadInfo::Self() {
    if (auto self = weak_from_this().lock()) return self;
    // Not shared (a request made on the stack by C++ code): the synchronous forms may still use it.
    return std::shared_ptr<EncryptLoadInfo>(std::shared_ptr<void>(), this);
}

void EncryptLoadInfo::StartLoadAssetBundle() {
    if (auto* loader = Loader("StartLoadAssetBundle")) loader->StartLoadAssetBundle(Self());
}
void EncryptLoadInfo::StartLoadLocalAssetBundle() {
    if (auto* loader = Loader("StartLoadLocalAssetBundle")) loader->StartLoadLocalAssetBundle(Self());
}
void EncryptLoadInfo::StartLoadStreamAssetBundle() {
    if (auto* loader = Loader("StartLoadStreamAssetBundle")) loader->StartLoadStreamAssetBundle(Self());
}
void EncryptLoadInfo::StartLoadAssetBundle_Sync() {
    if (auto* loader = Loader("StartLoadAssetBundle_Sync")) loader->StartLoadAssetBundle_Sync(Self());
}
void EncryptLoadInfo::StartLoadLocalAssetBundle_Sync() {
    if (auto* loader = Loader("StartLoadLocalAssetBundle_Sync"))
        loader->StartLoadLocalAssetBundle_Sync(Self());
}
void EncryptLoadInfo::StartLoadStreamAssetBundle_Sync() {
    if (auto* loader = Loader("StartLoadStreamAssetBundle_Sync"))
        loader->StartLoadStreamAssetBundle_Sync(Self());
}
void EncryptLoadInfo::StartLoadStreamTexture() {
    if (auto* loader = Loader("StartLoadStreamTexture")) loader->StartLoadStreamTexture(Self());
}
void EncryptLoadInfo::StartLoadStreamTexture_Sync() {
    if (auto* loader = Loader("StartLoadStreamTexture_Sync")) loader->StartLoadStreamTexture_Sync(Self());
}
std::optional<EncryptLoadInfo::Bytes> EncryptLoadInfo::StartLoadGameSettingResBytes() {
    auto* loader = Loader("StartLoadGameSettingResBytes");
    return loader ? loader->LoadGameSettingResBytes(*this) : std::nullopt;
}
void EncryptLoadInfo::CopyGameSettingResToPath(const std::string& savePth) {
    if (auto* loader = Loader("CopyGameSettingResToPath")) loader->CopyGameSettingResToPath(*this, savePth);
}

}  // namespace Resource
