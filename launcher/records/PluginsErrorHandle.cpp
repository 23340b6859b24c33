#include "launcher/records/PluginsErrorHandle.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/records/Bootstrap.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/settings/PluginNameDefine.h"

namespace Resource {

namespace {

namespace fs = std::filesystem;
using vessa::Debug;
using vessa::PlayerPrefs;

PluginsErrorHandle::DecodedCopies& Hooks() {
    static PluginsErrorHandle::DecodedCopies hooks;
    return hooks;
}

void DeleteDecodedDir(const std::string& dir) {
    if (Hooks().deleteDir) Hooks().deleteDir(dir, true);
}
void DeleteDecodedPath(const std::string& path, const std::string& suffix) {
    if (Hooks().deletePath) Hooks().deletePath(path, suffix);
}

std::string ReplaceAll(std::string text, const std::string& what) {
    if (what.empty()) return text;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void DeleteFile(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    if (!fs::remove(path, ec) || ec) Debug::LogError("Delete File Exception:" + path + " " + ec.message());
}

void Mark(std::string_view msg, std::string_view flag, std::string_view note) {
    if (!msg.empty()) Debug::Log(msg);
    if (PlayerPrefs::HasKey(PluginNameDefine::Bootstrap_Dll_Version)) {
        PlayerPrefs::DeleteKey(PluginNameDefine::Bootstrap_Dll_Version);
        Debug::Log("====Handle Delete Bootstrap_Dll_Version Key====");
    }
    PlayerPrefs::DeleteKey(PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish);
    PlayerPrefs::SetInt(flag, 1);
    PlayerPrefs::Save();
    if (vessa::Application::platform() == vessa::RuntimePlatform::Android) {
        Bootstrap::use_data_dir("", "");
        Debug::Log("====Bootstrap use_data_dir Reset====");
    }
    ResourceRecord::SaveUploadMsgToDisk(std::string(note) + std::string(msg));
}

// Deletes the files directly inside root + folder (and their download records), then the folder.
void ClearFolder(const std::string& root, const std::string& folder) {
    std::string dir = root + folder;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        std::vector<std::string> files;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            if (it->is_regular_file(fileEc) || it->is_symlink(fileEc))
                files.push_back(Slashes(it->path().string()));
        }
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            std::string relative = ReplaceAll(file, root);
            Debug::Log("combinePath:" + relative);
            ResourceRecord::RemoveDownloadFileRecord(relative);
            DeleteFile(file);
        }
        fs::remove_all(dir, ec);
        if (ec) Debug::LogError("Delete Directory Exception:" + dir + " " + ec.message());
    }
}

}  // namespace

namespace {

// `path` with links and ".." resolved when it lies strictly inside the device's data folder.
std::optional<std::string> ResolvedInsideDataFolder(const std::string& path) {
    const std::string base = vessa::Application::persistentDataPath();
    if (path.empty() || base.empty()) return std::nullopt;
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(fs::absolute(base, ec), ec);
    if (ec) return std::nullopt;
    fs::path target = fs::weakly_canonical(fs::absolute(Slashes(path), ec), ec);
    if (ec) return std::nullopt;
    folder = folder.lexically_normal();
    target = target.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    if (!target.has_filename()) target = target.parent_path();
    auto f = folder.begin(), t = target.begin();
    for (; f != folder.end(); ++f, ++t)
        if (t == target.end() || *f != *t) return std::nullopt;
    if (t == target.end()) return std::nullopt;  // the data folder itself
    return Slashes(target.string());
}

}  // namespace

bool PluginsErrorHandle::IsInsideDataFolder(const std::string& path) {
    return ResolvedInsideDataFolder(path).has_value();
}

std::string PluginsErrorHandle::DeletableDataDirectory(std::string_view who) {
    const std::string root = Slashes(ResourceRecord::DataDirectory());
    if (root.empty()) {
        Debug::LogError(std::string(who) + ": the data directory is unknown, no file is deleted");
        return {};
    }
    std::optional<std::string> resolved = ResolvedInsideDataFolder(root);
    if (!resolved) {
        Debug::LogError(std::string(who) + ": the data directory " + root +
                        " is not inside the device's data folder, no file is deleted");
        return {};
    }
    return *resolved + "/";
}

void PluginsErrorHandle::MarkClearCoreFiles(std::string_view msg) {
    Mark(msg, PluginNameDefine::Restart_Delete_Core_Files, "====MarkClearCoreFiles====\n");
}

void PluginsErrorHandle::MarkClearAllFilesOnRestart(std::string_view msg) {
    Mark(msg, PluginNameDefine::Restart_Delete_All_Files, "====MarkClearAllFilesOnRestart====\n");
}

void PluginsErrorHandle::DoClearCoreFiles(std::string_view msg) {
    if (!msg.empty()) Debug::Log(msg);
    const std::string root = DeletableDataDirectory("DoClearCoreFiles");
    struct Folder {
        const char* path;
        const char* done;
    } folders[] = {
        {"nodep/updateres/", "====Handle Delete nodep/updateres Files finish===="},
        {"lua/", "====Handle Delete lua Files finish===="},
        {"code/", "====Handle Delete code Files finish===="},
    };
    for (const Folder& f : folders) {
        if (!root.empty()) ClearFolder(root, f.path);
        DeleteDecodedDir(f.path);
        Debug::Log(f.done);
        ResourceRecord::SaveRecordToDisk();
    }

    Debug::Log("combinePath:assetbundlemanifest.assetbundle");
    ResourceRecord::RemoveDownloadFileRecord("assetbundlemanifest.assetbundle");
    if (!root.empty()) DeleteFile(root + "assetbundlemanifest.assetbundle");
    DeleteDecodedPath("assetbundlemanifest", ".assetbundle");
    Debug::Log("====Handle Delete assetbundlemanifest.assetbundle finish====");
    ResourceRecord::SaveRecordToDisk();

    if (!root.empty()) DeleteFile(root + "version.txt");
    DeleteDecodedPath("version", ".txt");
    Debug::Log("====Handle Delete version.txt finish====");

    if (!root.empty()) DeleteFile(root + "assetlist.assetbundle");
    DeleteDecodedPath("assetlist", ".assetbundle");
    Debug::Log("====Handle Delete assetlist.assetbundle finish====");

    for (std::string_view key :
         {PluginNameDefine::AssetListUpdateSucFlag, PluginNameDefine::FirstGameUnCompressKey,
          PluginNameDefine::FirstGameCopyResKey, PluginNameDefine::FirstCopyLoginVideoResKey,
          PluginNameDefine::Bootstrap_Dll_Version}) {
        if (!PlayerPrefs::HasKey(key)) continue;
        PlayerPrefs::DeleteKey(key);
        Debug::Log("====Handle Delete " + std::string(key) + " Key====");
    }

    PlayerPrefs::DeleteKey(PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish);
    PlayerPrefs::SetInt(PluginNameDefine::CheckDownloadResValid, 1);
    PlayerPrefs::Save();
    ResourceRecord::SaveRecordToDisk();
    ResourceRecord::SaveUploadMsgToDisk("====DoClearCoreFiles====\n" + std::string(msg));
}

void PluginsErrorHandle::DoClearAllDataFiles(std::string_view msg) {
    if (!msg.empty()) Debug::Log(msg);
    const bool zip = Game::Plugin::GameSetting::isUseZip;
    int settingFlag = 0, bundlesFlag = 0;
    std::string settingMd5, bundlesRecord;
    if (zip) {
        settingFlag = PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipSetting_Flag, 0);
        bundlesFlag = PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipBundles_Flag, 0);
        settingMd5 = PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag, "");
        bundlesRecord = PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag, "");
    }
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    if (zip) {
        PlayerPrefs::SetInt(PluginNameDefine::IOS_UnZipSetting_Flag, settingFlag);
        PlayerPrefs::SetInt(PluginNameDefine::IOS_UnZipBundles_Flag, bundlesFlag);
        PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag, settingMd5);
        PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag, bundlesRecord);
        PlayerPrefs::Save();
    }

    ResourceRecord::EnableDownloadFileRecord(false);
    ResourceRecord::RemoveAllRecord();
    ResourceRecord::SaveRecordToDisk();
    ResourceRecord::DeleteRecordFile();

    PlayerPrefs::DeleteKey(PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish);
    PlayerPrefs::SetInt(PluginNameDefine::CheckDownloadResValid, 1);
    PlayerPrefs::Save();

    if (Hooks().deleteAllDir) Hooks().deleteAllDir();

    const std::string root = DeletableDataDirectory("DoClearAllDataFiles");
    std::error_code ec;
    if (!root.empty() && fs::exists(root, ec)) {
        fs::remove_all(root, ec);
        if (ec) Debug::LogError("Delete Directory Exception:" + root + " msg:" + ec.message());
    }
    ResourceRecord::SaveUploadMsgToDisk("====DoClearAllDataFiles====\n" + std::string(msg));
}

void PluginsErrorHandle::SetDecodedCopies(DecodedCopies hooks) {
    Hooks() = std::move(hooks);
}

}  // namespace Resource
