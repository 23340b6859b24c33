#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/AndroidInterop.h"
#include "engine/platform/ApkArchive.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/platform/PlatformFixture.h"
#include "tests/support/LogCapture.h"

namespace vessa {
namespace {

namespace fs = std::filesystem;

using DeviceTest = PlatformFixture;

// Guards against settings being read but not applied (or applied to the wrong field).
TEST_F(DeviceTest, MountAppliesTheSettingsFile) {
    device.settings() = {
        {"productName", "Moon"},
        {"identifier", "com.example.moon"},
        {"version", "3.2.1"},
        {"companyName", "Example"},
        {"developmentBuild", true},
        {"language", "ChineseSimplified"},
        {"internetReachability", "ReachableViaCarrierDataNetwork"},
        {"screen",
         {{"width", 2400},
          {"height", 1080},
          {"dpi", 480},
          {"orientation", "Portrait"},
          {"fullScreen", false},
          {"safeArea", {80, 0, 2240, 1080}}}},
        {"system",
         {{"processorCount", 6},
          {"systemMemorySize", 5731},
          {"deviceModel", "Moon X1"},
          {"deviceName", "moon"},
          {"deviceUniqueIdentifier", "abc123"},
          {"operatingSystem", "Android OS 13 / API-33"},
          {"graphicsDeviceName", "Mali-G78"}}},
    };
    ASSERT_TRUE(Mount());

    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_FALSE(Application::isEditor());
    EXPECT_TRUE(Application::isDebugBuild());
    EXPECT_EQ(Application::productName(), "Moon");
    EXPECT_EQ(Application::identifier(), "com.example.moon");
    EXPECT_EQ(Application::version(), "3.2.1");
    EXPECT_EQ(Application::companyName(), "Example");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_FLOAT_EQ(Screen::dpi(), 480);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_FLOAT_EQ(Screen::safeArea().x, 80);
    EXPECT_FLOAT_EQ(Screen::safeArea().width, 2240);
    EXPECT_EQ(SystemInfo::processorCount(), 6);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 5731);
    EXPECT_EQ(SystemInfo::deviceModel(), "Moon X1");
    EXPECT_EQ(SystemInfo::deviceName(), "moon");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "abc123");
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Mali-G78");
    // A key the file left out keeps its default.
    EXPECT_EQ(SystemInfo::maxTextureSize(), SystemInfo::Values{}.maxTextureSize);
}

// Guards against the packaged-files path being a plain folder: on Android it is the APK's assets
// path, which plain file access must not open.
TEST_F(DeviceTest, AndroidPathsPointIntoTheApk) {
    device.AddPackagedFile("PlatformAll/gamesetting.json", "{}");
    ASSERT_TRUE(Mount());
    std::string apk = fs::absolute(device.apkPath()).lexically_normal().string();
    EXPECT_EQ(Application::dataPath(), apk);
    EXPECT_EQ(Application::streamingAssetsPath(), "jar:file://" + apk + "!/assets");
    EXPECT_EQ(Application::persistentDataPath(), Device::Current()->folder() + "/data");
    EXPECT_TRUE(fs::is_directory(Application::persistentDataPath()));
    EXPECT_TRUE(fs::is_directory(Application::temporaryCachePath()));

    std::string packaged = Application::streamingAssetsPath() + "/PlatformAll/gamesetting.json";
    EXPECT_FALSE(fs::exists(packaged));
    std::ifstream in(packaged);
    EXPECT_FALSE(in.is_open());
    ASSERT_TRUE(Device::CurrentApk());
    EXPECT_TRUE(Device::CurrentApk()->Exists("assets/PlatformAll/gamesetting.json"));
}

// Guards against platforms other than Android being given the APK layout (their packaged files are
// plain folders that the other platform variants read directly).
TEST_F(DeviceTest, PathsFollowTheDevicePlatform) {
    struct Case {
        const char* platform;
        const char* dataPath;
        const char* streaming;
        bool editor;
    };
    const Case cases[] = {
        {"WindowsEditor", "/Assets", "/Assets/StreamingAssets", true},
        {"WindowsPlayer", "/app/Data", "/app/Data/StreamingAssets", false},
        {"IPhonePlayer", "/app/Data", "/app/Data/Raw", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        device.settings()["platform"] = c.platform;
        ASSERT_TRUE(Mount());
        std::string folder = Device::Current()->folder();
        EXPECT_EQ(RuntimePlatformName(Application::platform()), std::string(c.platform));
        EXPECT_EQ(Application::isEditor(), c.editor);
        EXPECT_EQ(Application::dataPath(), folder + c.dataPath);
        EXPECT_EQ(Application::streamingAssetsPath(), folder + c.streaming);
    }
}

// Guards against a broken settings file stopping the client or leaving half-applied values.
TEST_F(DeviceTest, BrokenSettingsFallBackToDefaults) {
    test::LogCapture log;
    ASSERT_TRUE(device.Write());
    ASSERT_TRUE(device.WriteSettingsText("{ not json"));
    ASSERT_TRUE(Device::Mount(device.folder()));
    EXPECT_TRUE(log.Has(LogType::Error, "device.json is not valid JSON"));
    EXPECT_EQ(Application::productName(), DeviceSettings{}.productName);
    EXPECT_EQ(Screen::width(), DeviceSettings{}.screenWidth);

    log.Clear();
    device.settings() = {{"productName", 7}, {"screen", {{"width", -5}}}, {"platform", "Amiga"}};
    ASSERT_TRUE(Mount());
    EXPECT_TRUE(log.Has(LogType::Warning, "\"productName\" should be a text"));
    EXPECT_TRUE(log.Has(LogType::Warning, "\"platform\" should be a known name"));
    EXPECT_EQ(Application::productName(), DeviceSettings{}.productName);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_EQ(Screen::width(), DeviceSettings{}.screenWidth);
}

// Guards against the settings file steering the APK path out of the device folder.
TEST_F(DeviceTest, ApkNameIsConfinedToTheFolder) {
    test::LogCapture log;
    device.settings()["apk"] = "../elsewhere.apk";
    ASSERT_TRUE(device.Write(false));
    ASSERT_TRUE(Device::Mount(device.folder()));
    EXPECT_TRUE(log.Has(LogType::Error, "must be a file name in the device folder"));
    EXPECT_EQ(Device::Current()->apkPath(), Device::Current()->folder() + "/base.apk");
}

// Guards against a device without an APK failing to mount or crashing packaged reads.
TEST_F(DeviceTest, MissingApkMeansNoPackagedFiles) {
    test::LogCapture log;
    ASSERT_TRUE(Mount(false));
    EXPECT_TRUE(log.Has(LogType::Warning, "no APK"));
    EXPECT_FALSE(Device::CurrentApk());
    AndroidJavaObject activity = AndroidInterop::currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_FALSE(activity.Call<bool>("IsApkFileExist", "version.txt"));
    EXPECT_FALSE(activity.Call<std::optional<std::vector<uint8_t>>>("ReadApkFileBytes", "version.txt"));
}

// Guards against preferences living only in memory: what one Player stores must be there for the
// next Player over the same device folder, saved by the quit even without an explicit Save.
TEST_F(DeviceTest, PreferencesSurviveASecondPlayer) {
    ASSERT_TRUE(Mount());
    PlayerPrefs::SetInt("PackageVersionInfoKey", 41);
    PlayerPrefs::SetString("DownloadDataPathRecordKey", "/data/GameData/");
    std::string prefsPath = Device::Current()->prefsPath();
    player.reset();  // the quit saves
    ASSERT_TRUE(fs::exists(prefsPath));
    std::ifstream in(prefsPath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("PackageVersionInfoKey"), std::string::npos);

    Device::Unmount();
    EXPECT_FALSE(PlayerPrefs::HasKey("PackageVersionInfoKey"));
    player = std::make_unique<Player>(std::make_unique<ManualClock>());
    ASSERT_TRUE(Device::Mount(device.folder()));
    EXPECT_EQ(PlayerPrefs::GetInt("PackageVersionInfoKey"), 41);
    EXPECT_EQ(PlayerPrefs::GetString("DownloadDataPathRecordKey"), "/data/GameData/");
}

// Guards against a remount keeping the previous device's APK or activity.
TEST_F(DeviceTest, MountingAnotherDeviceReplacesTheFirst) {
    device.AddPackagedFile("a.txt", "first");
    ASSERT_TRUE(Mount());
    test::TestDevice second;
    second.AddPackagedFile("b.txt", "second");
    ASSERT_TRUE(second.Write());
    ASSERT_TRUE(Device::Mount(second.folder()));
    AndroidJavaObject activity = AndroidInterop::currentActivity();
    EXPECT_FALSE(activity.Call<bool>("IsApkFileExist", "a.txt"));
    EXPECT_TRUE(activity.Call<bool>("IsApkFileExist", "b.txt"));
    Device::Unmount();
    EXPECT_FALSE(AndroidInterop::currentActivity());
    EXPECT_EQ(Application::streamingAssetsPath(), "");
}

}  // namespace
}  // namespace vessa
