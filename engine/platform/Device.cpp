#include "engine/platform/Device.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/log/Debug.h"
#include "engine/platform/ApkArchive.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameActivity.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/PlayerLink.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/prefs/PlayerPrefs.h"

namespace vessa {

namespace fs = std::filesystem;

namespace {

struct Mounted {
    std::unique_ptr<Device> device;  // main thread
    std::mutex apkMu;                // guards apk for other threads
    std::shared_ptr<ApkArchive> apk;
};

Mounted& M() {
    static Mounted* m = new Mounted();
    return *m;
}

// The engine saves preferences when the application quits.
PlayerLink& QuitLink() {
    static PlayerLink* link = new PlayerLink({{PlayerPhase::Quit, 100, [] {
                                                   if (M().device) PlayerPrefs::Save();
                                               }}});
    return *link;
}

// The APK name comes from the settings file: keep it a plain name inside the device folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

DeviceSettings LoadSettings(const std::string& path) {
    DeviceSettings s;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::Log("Device: no settings file at " + path + ", using defaults");
        return s;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string error;
    std::vector<std::string> warnings;
    if (!DeviceSettings::Parse(buf.str(), s, &error, &warnings))
        Debug::LogError("Device: settings file " + path + " is " + error + ", using defaults");
    for (auto& w : warnings) Debug::LogWarning("Device: settings " + w);
    return s;
}

}  // namespace

bool Device::Mount(const std::string& folder) {
    Unmount();
    std::error_code ec;
    fs::path root = fs::absolute(fs::path(folder), ec).lexically_normal();
    if (!ec) fs::create_directories(root, ec);
    if (ec || !fs::is_directory(root)) {
        Debug::LogError("Device: cannot use folder " + folder + (ec ? ": " + ec.message() : ""));
        return false;
    }
    std::string base = root.string();
    while (base.size() > 1 && base.back() == '/') base.pop_back();

    std::unique_ptr<Device> d(new Device());
    d->folder_ = base;
    d->settings_ = LoadSettings(base + "/" + kSettingsFile);
    if (!IsPlainFileName(d->settings_.apk)) {
        Debug::LogError("Device: APK name \"" + d->settings_.apk +
                        "\" must be a file name in the device folder");
        d->settings_.apk = DeviceSettings{}.apk;
    }
    d->apkPath_ = base + "/" + d->settings_.apk;
    d->dataPath_ = base + "/" + kDataFolder;
    d->cachePath_ = base + "/" + kCacheFolder;
    fs::create_directories(d->dataPath_, ec);
    if (ec) Debug::LogError("Device: cannot create " + d->dataPath_ + ": " + ec.message());
    fs::create_directories(d->cachePath_, ec);
    if (ec) Debug::LogError("Device: cannot create " + d->cachePath_ + ": " + ec.message());

    if (fs::is_regular_file(d->apkPath_, ec))
        d->apk_ = ApkArchive::Open(d->apkPath_);
    else
        Debug::LogWarning("Device: no APK at " + d->apkPath_ + "; there are no packaged files");

    d->Apply();
    PlayerPrefs::Open(d->prefsPath());
    GameActivity::Install(d->apk_);
    {
        std::lock_guard lock(M().apkMu);
        M().apk = d->apk_;
    }
    M().device = std::move(d);
    Attach();
    return true;
}

void Device::Apply() const {
    const DeviceSettings& s = settings_;
    Application::set_platform(s.platform);
    Application::set_isDebugBuild(s.developmentBuild);
    Application::set_systemLanguage(s.language);
    Application::set_internetReachability(s.internetReachability);
    Application::SetIdentity(s.version, s.identifier, s.productName, s.companyName);

    std::string dataPath, streaming;
    switch (s.platform) {
        case RuntimePlatform::Android:
            dataPath = apkPath_;
            streaming = "jar:file://" + apkPath_ + "!/assets";
            break;
        case RuntimePlatform::IPhonePlayer:
            dataPath = folder_ + "/app/Data";
            streaming = dataPath + "/Raw";
            break;
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::LinuxEditor:
            dataPath = folder_ + "/Assets";
            streaming = dataPath + "/StreamingAssets";
            break;
        default:
            dataPath = folder_ + "/app/Data";
            streaming = dataPath + "/StreamingAssets";
            break;
    }
    Application::SetPaths(dataPath, dataPath_, streaming, cachePath_);

    Screen::Configure(s.screenWidth, s.screenHeight, s.dpi, s.safeArea);
    Screen::set_fullScreen(s.fullScreen);
    Screen::set_orientation(s.orientation);
    SystemInfo::Configure(s.system);
}

void Device::Unmount() {
    Mounted& m = M();
    if (!m.device) return;
    PlayerPrefs::Close();
    GameActivity::Uninstall();
    QuitLink().Unlink();
    {
        std::lock_guard lock(m.apkMu);
        m.apk.reset();
    }
    Application::SetPaths({}, {}, {}, {});
    m.device.reset();
}

Device* Device::Current() {
    return M().device.get();
}

std::shared_ptr<ApkArchive> Device::CurrentApk() {
    std::lock_guard lock(M().apkMu);
    return M().apk;
}

void Device::Attach() {
    NativeMessages::Attach();
    Application::Attach();
    if (M().device) QuitLink().Ensure();
}

}  // namespace vessa
