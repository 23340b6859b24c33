// ApplicationStart: the start-up stages before the hand-over: paths and game-setting file, the
// scheduled recoveries, the second stage with the package and data-path checks.
#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "engine/io/WebRequest.h"
#include "engine/modules/GameCodeModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/crypto/Base64.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/log/CustomLog.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/settings/PluginTools.h"
#include "launcher/startup/ApplicationStart.h"
#include "launcher/startup/ReviewWindow.h"
#include "launcher/unzip/ZipHandle.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"

namespace fs = std::filesystem;
using Game::Plugin::GameSetting;
using Game::Plugin::PluginTools;
using Resource::ResourcePath;
using vessa::PlayerPrefs;
using vessa::Routine;
using vessa::WaitForNextFrame;
using vessa::WaitForSeconds;

namespace {

using Json = nlohmann::ordered_json;

bool Succeeded(const vessa::RoutineHandle& h) {
    return h.status() == vessa::RoutineStatus::Succeeded;
}

// A whole decimal int32 with optional blanks and sign, as the settings write numbers; anything else
// is a failure of the game-setting reading. The value is not quoted: setting texts stay out of logs.
int32_t ParseInt(const std::string& text, const char* key) {
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    int32_t value = 0;
    if (b != std::string::npos) {
        const char* first = text.data() + b;
        const char* last = text.data() + e + 1;
        if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && ptr == last) return value;
    }
    throw std::runtime_error(std::string("game-setting value \"") + key + "\" is not an integer");
}

// A section of the file; a missing one fails the reading.
const Json& Section(const Json& root, const char* name) {
    auto it = root.find(name);
    if (it == root.end() || !it->is_object())
        throw std::runtime_error(std::string("game-setting file has no section \"") + name + "\"");
    return *it;
}

}  // namespace

Routine ApplicationStart::LoadHashConfig() {
    ResourcePath::windowsDownloadDev = false;
    ResourcePath::Init();
    Resource::EorEncrypt::Instance().ResetEncrypt();
    Resource::ResourceRecord::Init();
    if (GameSetting::isUseZip) {
        vessa::RoutineHandle unzip = StartCoroutine(ZipHandle::StartHandleUnZipSetting(), "UnZipSetting");
        co_await unzip;
        if (!Succeeded(unzip)) co_return;
    }
    HandleEncrypt();
    gameObject()->AddComponent<Resource::EncryptLoadManager>()->CheckIsEncrypt();
    ResourcePath::InitEncrypt();
    co_await WaitForNextFrame();
}

void ApplicationStart::HandleEncrypt() {
    std::string path = ResourcePath::streamingRootPath + GameSetting::real_gameSettingPath;
    std::optional<Game::Crypto::Bytes> bytes = Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(path);
    if (!bytes) throw std::runtime_error("game-setting file not found: " + path);
    std::string text = AESEncryptScript::BytesToString(*bytes);
    if (GameSetting::isGameSettingEncrypt) {
        std::optional<Game::Crypto::Bytes> plain = Game::Crypto::Base64::Decode(text);
        if (!plain) throw std::runtime_error("game-setting file is not Base64 text");
        text = AESEncryptScript::BytesToString(*plain);
    }
    ApplyGameSettingText(text);
}

void ApplicationStart::ApplyHashConfig(const Json& root) {
    const Json& hashConfig = Section(root, "Hash_Config");
    std::string fileHash = PluginTools::TryGetJson(hashConfig, "fileHash", "null");
    std::string fullFileHash = PluginTools::TryGetJson(hashConfig, "fullFileHash", "null");
    if (fileHash != "null") ResourcePath::hashFileKey = fileHash;
    if (fullFileHash != "null") ResourcePath::hashFullFileKey = fullFileHash;
    std::string md5FileHash = PluginTools::TryGetJson(hashConfig, "md5FileHash", "null");
    std::string aesFileHash = PluginTools::TryGetJson(hashConfig, "aesFileHash", "null");

    Resource::EorEncrypt& cipher = Resource::EorEncrypt::Instance();
    if (fileHash != "null") {
        cipher.InitMd5Key(fileHash);
    } else if (md5FileHash != "null") {
        cipher.InitMd5Key(md5FileHash);
    } else if (aesFileHash != "false") {
        cipher.SetAesFileHash(root);
    }
}

void ApplicationStart::ApplyGameSettingText(const std::string& text) {
    GameSetting::SetGameSettingText(text);
    std::string error;
    std::optional<Json> parsed = GameSetting::ParseGameSettingText(text, &error);
    if (!parsed) throw std::runtime_error("game-setting file is not JSON: " + error);
    if (!parsed->is_object()) throw std::runtime_error("game-setting file is not a JSON object");
    const Json& root = *parsed;

    ResourcePath::LoadVersion = ParseInt(PluginTools::TryGetJson(root, "LoadVersion", "2"), "LoadVersion");

    const Json& hashConfig = Section(root, "Hash_Config");
    ApplyHashConfig(root);

    const Json& packageInfo = Section(root, "PackageInfo");
    int32_t engineCode =
        ParseInt(PluginTools::TryGetJson(packageInfo, "buildEngineVersion", "0"), "buildEngineVersion");
    CustomLog::Loger("gameSetting engineCode = " + std::to_string(engineCode));

    std::string bugly = PluginTools::TryGetJson(hashConfig, "bugly", "null");
    if (bugly != "null") {
        buglyId_ = bugly;
    } else if (engineCode > 140) {
        buglyId_ = "5f0e2d4c6b";
    } else if (engineCode > 128) {
        buglyId_ = "9c3a1e7f5d";
    } else {
        buglyId_ = "1a7b3c9d0f";
    }

    Resource::UpdateBaseUIManager::ParseLanguageText(root);

    const Json& urlConfig = Section(root, "URL_Config");
    std::optional<int64_t> verifyDate =
        ReviewWindow::ParseLocalDate(PluginTools::TryGetJson(urlConfig, "verifyDate", ""));
    if (!verifyDate) throw std::runtime_error("game-setting value \"verifyDate\" is not a date");
    int32_t verifyTimeout =
        ParseInt(PluginTools::TryGetJson(urlConfig, "verifyTimeout", "7"), "verifyTimeout");
    isInShenHeDay = ReviewWindow::IsInside(*verifyDate, verifyTimeout, ReviewWindow::NowWallClockMs());

    ZipHandle::SetUnzipTipsVisiable(CustomLog::bEnableLog || !isInShenHeDay);
}

Routine ApplicationStart::CheckRestartDeleteFiles() {
    bool all = PlayerPrefs::HasKey(PluginNameDefine::Restart_Delete_All_Files);
    bool core = PlayerPrefs::HasKey(PluginNameDefine::Restart_Delete_Core_Files);
    if (all) {
        Resource::PluginsErrorHandle::DoClearAllDataFiles("====Restart Clear All Data Files====");
    } else if (core) {
        Resource::PluginsErrorHandle::DoClearCoreFiles("====Restart Clear Core Data Files====");
    } else {
        co_await WaitForNextFrame();
        co_return;
    }
    for (std::string_view flag :
         {PluginNameDefine::Restart_Delete_All_Files, PluginNameDefine::Restart_Delete_Core_Files})
        if (PlayerPrefs::HasKey(flag)) PlayerPrefs::DeleteKey(flag);
    PlayerPrefs::Save();
    co_await WaitForSeconds(1.0f);
    co_await WaitForNextFrame();
}

Routine ApplicationStart::GameLogicStart() {
    auto stage = [this](Routine r, const char* name) { return StartCoroutine(std::move(r), name); };
    if (GameSetting::isUseZip) {
        vessa::RoutineHandle h = stage(ZipHandle::StartHandleUnZipBundle(), "UnZipBundle");
        co_await h;
        if (!Succeeded(h)) co_return;
    }
    if (ResourcePath::isWinPublish) {
        vessa::RoutineHandle h = stage(CheckWindowsDownloadResource(), "CheckWindowsDownloadResource");
        co_await h;
        if (!Succeeded(h)) co_return;
    }
    if (!ResourcePath::isEditor) {
        vessa::RoutineHandle h = stage(CheckPackageUpdate(), "CheckPackageUpdate");
        co_await h;
        if (!Succeeded(h)) co_return;
        h = stage(CheckDownloadDataPathIsChange(), "CheckDownloadDataPathIsChange");
        co_await h;
        if (!Succeeded(h)) co_return;
    }

    // Hand-over: the built-in module, or on a device without one the code bundle.
    if (!ResourcePath::isAndroid || ResourcePath::isEditor) {
        isKelp_ = false;
        AddBuiltinMainComponent();
    } else {
        auto module = vessa::GameCodeModules::FindBuiltin(vessa::GameCodeModules::kGameCodeModule);
        if (module && module->FindType(vessa::GameCodeModules::kMainType)) {
            isKelp_ = false;
            module->AddComponentTo(gameObject(), vessa::GameCodeModules::kMainType);
        } else {
            isKelp_ = true;
            codeRouteFinished_ = false;
            vessa::RoutineHandle h = stage(LoadKelpCode(), "LoadKelpCode");
            co_await h;
            if (!Succeeded(h) || !codeRouteFinished_) co_return;
        }
    }
    CustomLog::Loger(std::string("GameLogicStart isKelp: ") + (isKelp_ ? "True" : "False"));
    co_await WaitForNextFrame();
}

Routine ApplicationStart::CheckPackageUpdate() {
    CustomLog::Loger("----CheckPackageUpdate----");
    std::string path = ResourcePath::GetStreamPath("version", ".txt");
    auto request = vessa::WebRequest::Get(path);
    co_await request->SendWebRequest();
    bool ok = request->result() == vessa::WebRequest::Result::Success;
    std::vector<uint8_t> bytes = ok ? request->data() : std::vector<uint8_t>();
    std::string error = request->error();
    request->Dispose();
    if (!ok) {
        // Hashing the empty body of a failed read would look like a new package and clear the core
        // data on every start: skip the check instead.
        CustomLog::LogerError("----CheckPackageUpdate read version error----:" + path + " " + error);
        co_return;
    }
    std::string hash = PluginTools::GetBytesMD5(bytes);
    std::string cached = PlayerPrefs::GetString(PluginNameDefine::PackageVersionInfoKey, "");
    CustomLog::Loger("----versionInfoMd5:" + hash + " cacheInfoMd5:" + cached + "----");
    if (!PlayerPrefs::HasKey(PluginNameDefine::PackageVersionInfoKey)) {
        PlayerPrefs::SetString(PluginNameDefine::PackageVersionInfoKey, hash);
        PlayerPrefs::Save();
    } else if (cached != hash) {
        Resource::PluginsErrorHandle::DoClearCoreFiles(
            "=====Package Has Update Install, Clear Data Path Core Files=====");
        Resource::EncryptLoadManager::DeleteDecodeStreamAssetAllDir();
        PlayerPrefs::SetString(PluginNameDefine::PackageVersionInfoKey, hash);
        PlayerPrefs::SetInt(PluginNameDefine::CheckDownloadResValid, 1);
        PlayerPrefs::Save();
    }
}

namespace {

// Steps 1 to 3 of the data-path checks; `changedLine` is the line of a changed path, and
// `windows` adds the case of a recorded path whose folder is gone.
void CheckDataPath(const char* changedLine, bool windows) {
    const std::string current = ResourcePath::localPath;
    if (!PlayerPrefs::HasKey(PluginNameDefine::DownloadDataPathRecordKey)) {
        PlayerPrefs::SetString(PluginNameDefine::DownloadDataPathRecordKey, current);
        PlayerPrefs::Save();
        return;
    }
    std::error_code ec;
    if (windows && !fs::is_directory(current, ec)) {
        CustomLog::Loger("=====Windows Resource Path Not Exist But Key Exist, Clear All Prefs Keys=====");
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        PlayerPrefs::SetString(PluginNameDefine::DownloadDataPathRecordKey, current);
        PlayerPrefs::Save();
        return;
    }
    if (PlayerPrefs::GetString(PluginNameDefine::DownloadDataPathRecordKey, "") != current) {
        CustomLog::Loger(changedLine);
        PlayerPrefs::SetString(PluginNameDefine::DownloadDataPathRecordKey, current);
        PlayerPrefs::SetInt(PluginNameDefine::CheckDownloadResValid, 1);
        PlayerPrefs::Save();
    }
}

void EnsureDataDirectory() {
    std::error_code ec;
    if (!ResourcePath::localPath.empty() && !fs::is_directory(ResourcePath::localPath, ec)) {
        fs::create_directories(ResourcePath::localPath, ec);
        if (ec) CustomLog::LogerError("create data directory failed:" + ec.message());
    }
}

}  // namespace

Routine ApplicationStart::CheckDownloadDataPathIsChange() {
    CheckDataPath("=====Download Resource Data Path Change, Need Check Resource Valid=====", false);
    EnsureDataDirectory();
    co_await WaitForNextFrame();
}

Routine ApplicationStart::CheckWindowsDownloadResource() {
    CustomLog::Loger("----CheckWindowsDownloadResource----");
    CheckDataPath("=====Windows Resource Path Change, Need Check Resource Valid=====", true);
    EnsureDataDirectory();
    co_await WaitForNextFrame();
}
