#include "app/pack/DevicePackager.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "app/pack/ApkWriter.h"
#include "app/pack/BundlePacker.h"
#include "app/pack/DeviceManifest.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceSettings.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/startup/ApplicationStart.h"
#include "lua/BaseScripts.h"

namespace vessa::pack {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Json = nlohmann::ordered_json;
using Resource::EorEncrypt;
using Resource::ResourcePath;

namespace {

// The packaged root as the naming rules see it: the APK's assets folder, so that every packaged path
// the rules give is already an entry name.
constexpr const char* kPackagedRoot = "assets/";
// The splash view's packaged setting file.
constexpr const char* kSplashName = "PlatformAll/updateloading";
constexpr const char* kSplashExt = ".jpg";

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

std::optional<Bytes> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Puts the launcher's statics back to a fresh process's state on every way out of Build. The
// launcher's normal lines (its path layout) say nothing about a package and stay off meanwhile.
struct LauncherStateScope {
    LauncherStateScope() : logNormal(CustomLog::bLogNormal) {
        Reset();
        CustomLog::EnableLogNormal(false);
    }
    ~LauncherStateScope() {
        Reset();
        CustomLog::EnableLogNormal(logNormal);
    }
    bool logNormal;
    static void Reset() {
        ResourcePath::ResetForTests();
        EorEncrypt::Instance().ResetForTests();
    }
};

// The game-setting reading's own required sections: a file without them stops the client's start-up.
bool CheckSections(const Json& root, std::string* error) {
    for (const char* section : {"Hash_Config", "PackageInfo", "URL_Config", "PluginLanguageString"}) {
        auto it = root.find(section);
        if (it == root.end() || !it->is_object())
            return Fail(error, std::string("game-setting file has no object \"") + section + "\"");
    }
    return true;
}

// Lays out the naming state and switches the cipher on as the client's start-up does with this
// game-setting file: the paths as ResourcePath::Init leaves them on an Android device (the tool has
// no device to ask), the keys and the cipher choice of "Hash_Config" (the launcher's own call), then
// InitEncrypt.
bool ApplyGameSetting(const Json& root, std::string* error) {
    ResourcePath::mergeBundleFolderName = "Android";
    ResourcePath::mergeSettingFolderName = "PlatformAll";
    ResourcePath::mergeOtherFolderName.clear();
    ResourcePath::streamingRootPath = kPackagedRoot;

    try {
        ApplicationStart::ApplyHashConfig(root);
    } catch (const std::exception& e) {
        return Fail(error, std::string("game-setting file: ") + e.what());
    }
    ResourcePath::InitEncrypt();
    return true;
}

std::string CipherName() {
    const EorEncrypt& cipher = EorEncrypt::Instance();
    return cipher.IsXorEncrypt() ? "xor" : cipher.IsAesEncrypt() ? "aes" : "none";
}

// The bytes as the client's packaged copy holds them: the loader's decoding run backwards.
std::optional<Bytes> Encipher(Bytes plain, const std::string& resPath) {
    const EorEncrypt& cipher = EorEncrypt::Instance();
    if (cipher.IsXorEncrypt()) {
        cipher.EorBytes(plain);  // XOR is its own inverse
        return plain;
    }
    if (cipher.IsAesEncrypt())
        return AESEncryptScript::EncryptBytes(plain, cipher.GetResHashKey(resPath, std::nullopt));
    return plain;
}

// The entry as reports show it: a folder named after the full-path key is a secret.
std::string Shown(const std::string& entry) {
    const std::string& key = ResourcePath::hashFullFileKey;
    if (key.empty()) return entry;
    std::string shown = entry;
    const std::string folder = "/" + key + "/";
    for (size_t at = shown.find(folder); at != std::string::npos; at = shown.find(folder, at + 1))
        shown.replace(at + 1, key.size(), "<fullFileHash>");
    return shown;
}

class PackageBuilder {
public:
    PackageBuilder(DevicePackageReport* report, std::string* error) : report_(report), error_(error) {}

    bool Place(const std::string& what, const std::string& entry, Bytes data, bool store) {
        if (!entry.starts_with(kPackagedRoot) || !DeviceManifest::IsPlainRelativePath(entry))
            return Fail(error_, what + ": the naming rules give a bad packaged path");
        if (!apk_.Add(entry, std::move(data), store))
            return Fail(error_, what + ": packaged path " + Shown(entry) + " is taken twice");
        report_->placed.emplace_back(what, Shown(entry));
        return true;
    }

    bool PlaceFile(const std::string& what, const std::string& entry, const fs::path& file) {
        auto bytes = ReadWhole(file);
        if (!bytes) return Fail(error_, what + ": cannot read " + file.string());
        return Place(what, entry, std::move(*bytes), false);
    }

    bool PlaceBundle(const BundleEntry& entry) {
        const std::string what = "bundle " + entry.path;
        BundlePacker packer;
        if (entry.baseScripts) {
            for (std::string_view name : lua::BaseScripts::Names()) {
                std::string_view source = lua::BaseScripts::Find(name).value_or(std::string_view());
                std::string key(name.substr(0, name.size() - 4));  // without ".lua"
                if (!packer.AddData("System/" + key, AssetKind::Text, Bytes(source.begin(), source.end()),
                                    error_))
                    return false;
            }
        }
        for (const auto& [prefix, folder] : entry.folders)
            if (!packer.AddDirectory(folder, prefix, error_)) return Fail(error_, what + ": " + *error_);
        for (const std::string& w : packer.warnings()) report_->warnings.push_back(what + ": " + w);
        if (packer.inputs().empty()) return Fail(error_, what + " has no files");
        auto image = packer.Build(BundleCompression::LZ4Runtime, bundle_format::kDefaultBlockSize, error_);
        if (!image) return Fail(error_, what + ": " + *error_);
        auto coded = Encipher(std::move(*image), entry.path);
        if (!coded) return Fail(error_, what + ": the AES cipher refused its key text (see the log)");
        return Place(what, ResourcePath::GetStreamPath(entry.path), std::move(*coded), true);
    }

    const ApkWriter& apk() const { return apk_; }

private:
    ApkWriter apk_;
    DevicePackageReport* report_;
    std::string* error_;
};

}  // namespace

bool DevicePackager::Build(const fs::path& sourceDir, const fs::path& deviceDir, DevicePackageReport* report,
                           std::string* error) {
    DevicePackageReport scratch;
    if (!report) report = &scratch;
    std::string ignored;
    if (!error) error = &ignored;
    std::optional<DeviceManifest> manifest = DeviceManifest::Load(sourceDir, error);
    if (!manifest) return false;

    // Device settings first: they name the APK.
    Bytes settingsBytes{'{', '}', '\n'};
    if (manifest->device) {
        auto bytes = ReadWhole(*manifest->device);
        if (!bytes) return Fail(error, "cannot read " + manifest->device->string());
        settingsBytes = std::move(*bytes);
    }
    DeviceSettings settings;
    std::string why;
    std::vector<std::string> settingWarnings;
    if (!DeviceSettings::Parse(
            std::string_view(reinterpret_cast<const char*>(settingsBytes.data()), settingsBytes.size()),
            settings, &why, &settingWarnings))
        return Fail(error, "device settings: " + why);
    for (const std::string& w : settingWarnings) report->warnings.push_back("device settings: " + w);
    // The APK name comes from outside: it must stay a file of the device folder.
    if (settings.apk.find('/') != std::string::npos || settings.apk.find('\\') != std::string::npos ||
        !DeviceManifest::IsPlainRelativePath(settings.apk))
        return Fail(error, "device settings: \"apk\" must be a plain file name");

    auto settingBytes = ReadWhole(manifest->gameSetting);
    if (!settingBytes) return Fail(error, "cannot read " + manifest->gameSetting.string());
    auto root =
        Game::Plugin::GameSetting::ParseGameSettingText(AESEncryptScript::BytesToString(*settingBytes), &why);
    if (!root) return Fail(error, "game-setting file is not JSON: " + why);
    if (!root->is_object()) return Fail(error, "game-setting file is not a JSON object");
    if (!CheckSections(*root, error)) return false;

    auto splash = ReadWhole(manifest->splash);
    if (!splash) return Fail(error, "cannot read " + manifest->splash.string());
    if (!ImageDecoder::Probe(*splash)) return Fail(error, "splash: not a PNG or JPEG image (or too large)");

    LauncherStateScope launcherState;
    if (!ApplyGameSetting(*root, error)) return false;
    report->cipher = CipherName();

    PackageBuilder builder(report, error);
    if (!builder.Place("game setting",
                       std::string(kPackagedRoot) + Game::Plugin::GameSetting::real_gameSettingPath,
                       std::move(*settingBytes), false))
        return false;
    if (!builder.PlaceFile("version", ResourcePath::GetStreamPath("version", ".txt"), manifest->version))
        return false;
    if (!builder.Place(
            "splash",
            ResourcePath::streamingRootPath + ResourcePath::GetStreamSettingPath(kSplashName, kSplashExt),
            std::move(*splash), false))
        return false;
    for (const auto& [packaged, file] : manifest->files)
        if (!builder.PlaceFile("file " + packaged, kPackagedRoot + packaged, file)) return false;
    for (const BundleEntry& entry : manifest->bundles)
        if (!builder.PlaceBundle(entry)) return false;

    std::error_code ec;
    fs::create_directories(deviceDir, ec);
    if (!fs::is_directory(deviceDir, ec))
        return Fail(error, "cannot create the folder " + deviceDir.string());
    const fs::path apk = deviceDir / settings.apk;
    report->apk = apk.string();
    if (!builder.apk().Write(apk, error)) return false;
    return WriteFileAtomically(deviceDir / Device::kSettingsFile, settingsBytes, error);
}

}  // namespace vessa::pack
