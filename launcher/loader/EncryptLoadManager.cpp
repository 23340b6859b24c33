// The loader component's life, its start operations, setting files and the decoded-copy
// housekeeping. The stages themselves are in EncryptLoadManagerAsync.cpp and
// EncryptLoadManagerSync.cpp.
#include "launcher/loader/EncryptLoadManager.h"

#include <filesystem>
#include <system_error>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/loader/EncryptLoadFiles.h"
#include "launcher/log/CustomLog.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/PluginNameDefine.h"

namespace Resource {

namespace {

namespace fs = std::filesystem;

// The path without a trailing separator, so relative paths compare element by element.
fs::path Trimmed(fs::path p) {
    p = p.lexically_normal();
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    return p;
}

// Whether `path` is `root` or below it, element by element; `same` tells which.
bool Below(const fs::path& path, const fs::path& root, bool* same) {
    fs::path rel = path.lexically_relative(root);
    if (rel.empty()) return false;
    *same = rel == ".";
    if (*same) return true;
    return *rel.begin() != "..";
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

void EncryptLoadManager::Awake() {
    m_instance = this;
    WireRecoveries();
}

void EncryptLoadManager::OnDestroy() {
    if (m_instance.Get() == this) m_instance = nullptr;
}

void EncryptLoadManager::WireRecoveries() {
    PluginsErrorHandle::SetDecodedCopies({
        [](const std::string& relativeDir, bool deleteAll) {
            DeleteDecodeStreamAssetDir(relativeDir, deleteAll);
        },
        [](const std::string& bundlePath, const std::string& suffix) {
            DeleteDecodeStreamAssetPath(bundlePath, suffix);
        },
        [] { DeleteDecodeStreamAssetAllDir(); },
    });
}

void EncryptLoadManager::CheckIsEncrypt() {
    isEncrypt = EorEncrypt::Instance().isUseEncrypt();
    if (isEncrypt) CheckDecodeStreamAssetDirExist();
}

// ---- starts -------------------------------------------------------------------------------------

bool EncryptLoadManager::Startable(const EncryptLoadInfoPtr& info, const char* operation) {
    if (!info) {
        vessa::Debug::LogError(std::string("EncryptLoadManager.") + operation + ": the request is none");
        return false;
    }
    return true;
}

void EncryptLoadManager::StartLoadAssetBundle(const EncryptLoadInfoPtr& info) {
    if (!Startable(info, "StartLoadAssetBundle")) return;
    StartCoroutine(LoadAssetBundle_Internal(info), "LoadAssetBundle_Internal");
}

void EncryptLoadManager::StartLoadLocalAssetBundle(const EncryptLoadInfoPtr& info) {
    if (!Startable(info, "StartLoadLocalAssetBundle")) return;
    StartCoroutine(LoadLocalBundle_Internal(info), "LoadLocalBundle_Internal");
}

void EncryptLoadManager::StartLoadStreamAssetBundle(const EncryptLoadInfoPtr& info) {
    if (!Startable(info, "StartLoadStreamAssetBundle")) return;
    StartCoroutine(LoadStreamBundle_Internal(info), "LoadStreamBundle_Internal");
}

void EncryptLoadManager::StartLoadAssetBundle_Sync(const EncryptLoadInfoPtr& info) {
    if (!Startable(info, "StartLoadAssetBundle_Sync")) return;
    if (EncryptLoadFiles::IsPlainFile(EncryptLoadFiles::LocalPath(*info)))
        LoadLocalBundle_Sync_Internal(*info);
    else
        LoadStreamBundle_Sync_Internal(*info);
}

void EncryptLoadManager::StartLoadLocalAssetBundle_Sync(const EncryptLoadInfoPtr& info) {
    if (Startable(info, "StartLoadLocalAssetBundle_Sync")) LoadLocalBundle_Sync_Internal(*info);
}

void EncryptLoadManager::StartLoadStreamAssetBundle_Sync(const EncryptLoadInfoPtr& info) {
    if (Startable(info, "StartLoadStreamAssetBundle_Sync")) LoadStreamBundle_Sync_Internal(*info);
}

void EncryptLoadManager::StartLoadStreamTexture(const EncryptLoadInfoPtr& info) {
    if (!Startable(info, "StartLoadStreamTexture")) return;
    StartCoroutine(LoadStreamTexture_Internal(info), "LoadStreamTexture_Internal");
}

void EncryptLoadManager::StartLoadStreamTexture_Sync(const EncryptLoadInfoPtr& info) {
    if (Startable(info, "StartLoadStreamTexture_Sync")) LoadStreamTexture_Sync_Internal(*info);
}

// ---- setting files ------------------------------------------------------------------------------

std::optional<EncryptLoadManager::Bytes> EncryptLoadManager::LoadGameSettingResBytes(
    const EncryptLoadInfo& info) {
    auto bytes = Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(info.loadDirectPath.value_or(""));
    if (bytes && !bytes->empty() && ResourcePath::isEncrypt())
        return DecodeGameSettingBytes(info, std::move(*bytes));
    return bytes;
}

std::optional<EncryptLoadManager::Bytes> EncryptLoadManager::DecodeGameSettingBytes(
    const EncryptLoadInfo& info, Bytes bytes) {
    if (info.suffix && *info.suffix == ".mp4")
        return EorEncrypt::Instance().DecodeBytes(std::move(bytes), info.bundlePath.value_or(""),
                                                  info.suffix);
    return AESEncryptScript::ConvertFromBase64(Game::Crypto::ByteView(bytes));
}

void EncryptLoadManager::CopyGameSettingResToPath(const EncryptLoadInfo& info, const std::string& savePth) {
    auto bytes = Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(info.loadDirectPath.value_or(""));
    if (!bytes) return;
    if (ResourcePath::isEncrypt() && !bytes->empty()) {
        bytes = DecodeGameSettingBytes(info, std::move(*bytes));
        if (!bytes) return;
    }
    if (!bytes->empty()) EncryptLoadFiles::WriteWhole(savePth, *bytes);
}

// ---- decoding on request ------------------------------------------------------------------------

bool EncryptLoadManager::StartDecodeStreamEncryptAsset(const EncryptLoadInfo& info) {
    const std::string packaged = EncryptLoadFiles::PackagedPath(info);
    if (!EncryptLoadFiles::IsPlainFile(packaged)) return false;
    auto decoded = EncryptLoadFiles::DecodedPath(info);
    return decoded && Do_DecodeStreamEncryptAsset_Internal(info, packaged, *decoded);
}

bool EncryptLoadManager::Do_DecodeStreamEncryptAsset_Internal(const EncryptLoadInfo& info,
                                                              const std::string& packaged,
                                                              const std::string& decoded) {
    return EncryptLoadFiles::DecodeFileToFile(packaged, decoded, info.bundlePath, info.suffix);
}

void EncryptLoadManager::DeleteFailedDecodedCopy(const EncryptLoadInfo& info, const std::string& decoded) {
    std::string why;
    if (!EncryptLoadFiles::RemoveFile(decoded, &why))
        CustomLog::LogerError(info.FormatText("Delete Decode Stream Asset Error: bundlePath:{0} suffix:{1}"));
}

// ---- housekeeping -------------------------------------------------------------------------------

std::string EncryptLoadManager::DecodeStreamAssetRoot() {
    // Without a local root the folder would be relative to the working folder: there is none then.
    if (ResourcePath::localRootPath.empty()) return {};
    return ResourcePath::localRootPath + DecodeStreamAssetFolderName;
}

std::string EncryptLoadManager::GetDecodeStreamAssetPath(const OptText& bundlePath, const OptText& suffix) {
    return ResourcePath::localRootPath + DecodeStreamAssetFolderName + bundlePath.value_or("") +
           suffix.value_or("");
}

std::optional<std::string> EncryptLoadManager::ConfineToDecodeRoot(const std::string& path, bool allowRoot) {
    const std::string rootText = DecodeStreamAssetRoot();
    if (rootText.empty() || path.empty()) return std::nullopt;
    const fs::path root = Trimmed(rootText);
    const fs::path target = Trimmed(path);
    bool same = false;
    if (!Below(target, root, &same) || (same && !allowRoot)) return std::nullopt;
    // A link inside the folder must not lead out of it either.
    std::error_code ec;
    fs::path realRoot = fs::weakly_canonical(root, ec);
    fs::path realTarget = ec ? fs::path() : fs::weakly_canonical(target, ec);
    if (!ec && !Below(Trimmed(realTarget), Trimmed(realRoot), &same)) return std::nullopt;
    return target.string();
}

bool EncryptLoadManager::IsDecodeStreamAssetsExist(const EncryptLoadInfo& info) {
    return EncryptLoadFiles::IsPlainFile(GetDecodeStreamAssetPath(info.bundlePath, info.suffix));
}

void EncryptLoadManager::CheckDecodeStreamAssetDirExist() {
    const std::string root = DecodeStreamAssetRoot();
    if (root.empty()) {
        CustomLog::LogerError("CheckDecodeStreamAssetDirExist: the local root is unknown");
        return;
    }
    std::error_code ec;
    if (fs::is_directory(root, ec)) return;
    DeleteAllDecodeAssetsRecord();
    CustomLog::Log("Create Decode Stream Assets directory");
    fs::create_directories(root, ec);
    if (ec) CustomLog::LogerError("Create Decode Stream Assets directory Error:" + root + " " + ec.message());
}

void EncryptLoadManager::DeleteAllDecodeAssetsRecord() {
    CustomLog::Log("EncryptLoadManager.DeleteAllDecodeAssetsRecord");
    for (const std::string& key : ResourceRecord::GetAllKeys())
        if (key.rfind("decode_stream_asset_finish", 0) == 0) ResourceRecord::RemoveRecord(key);
    ResourceRecord::SaveRecordToDisk();
    vessa::PlayerPrefs::DeleteKey(PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish);
    vessa::PlayerPrefs::Save();
}

void EncryptLoadManager::DeleteDecodeStreamAssetAllDir() {
    CustomLog::Log("EncryptLoadManager.DeleteDecodeStreamAssetAllDir");
    DeleteAllDecodeAssetsRecord();
    const std::string root = DecodeStreamAssetRoot();
    std::error_code ec;
    if (root.empty() || !fs::exists(root, ec)) return;
    fs::remove_all(root, ec);
    if (ec)
        CustomLog::LogerError("Update Package Delete Decode Stream Directory Error:" + root + " Msg:" +
                              ec.message() + " Trace:EncryptLoadManager.DeleteDecodeStreamAssetAllDir");
}

void EncryptLoadManager::DeleteDecodeStreamAssetPath(const OptText& bundlePath, const OptText& suffix) {
    const std::string file = GetDecodeStreamAssetPath(bundlePath, suffix);
    auto fail = [&](const std::string& msg) {
        CustomLog::LogerError("Delete Decode Stream File Error:" + file +
                              " bundlePath:" + bundlePath.value_or("") + " suffix:" + suffix.value_or("") +
                              " ErrorMsg:" + msg +
                              " ErrorTrace:EncryptLoadManager.DeleteDecodeStreamAssetPath");
    };
    auto inside = ConfineToDecodeRoot(file, false);
    if (!inside) return fail("the path leaves the decoded-copy folder; nothing is deleted");
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(*inside, ec))) return;
    if (fs::is_directory(fs::symlink_status(*inside, ec))) return fail("the path is a directory");
    std::string why;
    if (!EncryptLoadFiles::RemoveFile(*inside, &why)) fail(why);
}

void EncryptLoadManager::DeleteDecodeStreamAssetDir(const std::string& relativeDir, bool deleteAll) {
    const std::string dir = DecodeStreamAssetRoot() + relativeDir;
    auto fail = [&](const std::string& msg) {
        CustomLog::LogerError("Delete Decode Stream Dir Error:" + dir + " relativeDir:" + relativeDir +
                              " ErrorMsg:" + msg +
                              " ErrorTrace:EncryptLoadManager.DeleteDecodeStreamAssetDir");
    };
    auto inside = ConfineToDecodeRoot(dir, true);
    if (!inside) return fail("the path leaves the decoded-copy folder; nothing is deleted");
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(*inside, ec))) return;
    if (deleteAll)
        fs::remove_all(*inside, ec);
    else
        fs::remove(*inside, ec);  // fails for a folder that is not empty, as it should
    if (ec) fail(ec.message());
}

}  // namespace Resource
